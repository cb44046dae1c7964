#pragma once
#include <QDialog>

class QLineEdit;

namespace basepad::ui {

/// "区域选择": the two positions of Select from ... to.
class SelectRangeDialog : public QDialog {
    Q_OBJECT
public:
    explicit SelectRangeDialog(QWidget *parent = nullptr);
    QLineEdit *fromEdit = nullptr;
    QLineEdit *toEdit = nullptr;
};

} // namespace basepad::ui
