#pragma once
#include <QDialog>

class QLineEdit;

/// "添加氨基酸序列": asks for the start and end positions of the translation laid under the map.
class TTrnForm : public QDialog {
    Q_OBJECT
public:
    explicit TTrnForm(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; ///< "翻译区起点"
    QLineEdit *Edit2 = nullptr; ///< "翻译区终点"
};
