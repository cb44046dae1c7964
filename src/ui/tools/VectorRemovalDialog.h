#pragma once
#include "ui/common/TwoFieldDialog.h"

namespace basepad::ui {

/// "移除载体序列": asks for the vector sequence at the two insertion sites.
class VectorRemovalDialog : public TwoFieldDialog {
    Q_OBJECT
public:
    explicit VectorRemovalDialog(QWidget *parent = nullptr);

    QLineEdit *const leftEdit;  ///< left site
    QLineEdit *const rightEdit; ///< right site
};

} // namespace basepad::ui
