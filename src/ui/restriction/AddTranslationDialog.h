#pragma once
#include "ui/common/TwoFieldDialog.h"

namespace basepad::ui {

/// "添加氨基酸序列": asks for the start and end positions of the translation laid under the map.
class AddTranslationDialog : public TwoFieldDialog {
    Q_OBJECT
public:
    explicit AddTranslationDialog(QWidget *parent = nullptr);

    QLineEdit *const startEdit; ///< "翻译区起点"
    QLineEdit *const endEdit;   ///< "翻译区终点"
};

} // namespace basepad::ui
