#pragma once
#include "ui/common/TwoFieldDialog.h"

namespace basepad::ui {

/// "区域选择": the two positions of Select from ... to.
class SelectRangeDialog : public TwoFieldDialog {
    Q_OBJECT
public:
    explicit SelectRangeDialog(QWidget *parent = nullptr);

    QLineEdit *const fromEdit;
    QLineEdit *const toEdit;
};

} // namespace basepad::ui
