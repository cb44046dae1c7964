#pragma once
#include <QDialog>

namespace basepad::ui {

/// The About box.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
};

} // namespace basepad::ui
