#pragma once
#include <QDialog>

class QLineEdit;

namespace basepad::ui {

/// "添加氨基酸序列": asks for the start and end positions of the translation laid under the map.
class AddTranslationDialog : public QDialog {
    Q_OBJECT
public:
    explicit AddTranslationDialog(QWidget *parent = nullptr);

    QLineEdit *startEdit = nullptr; ///< "翻译区起点"
    QLineEdit *endEdit = nullptr; ///< "翻译区终点"
};

} // namespace basepad::ui
