#pragma once
#include <QDialog>

class QLineEdit;

namespace basepad::ui {

/// "移除载体序列": asks for the vector sequence at the two insertion sites.
class VectorRemovalDialog : public QDialog {
    Q_OBJECT
public:
    explicit VectorRemovalDialog(QWidget *parent = nullptr);

    QLineEdit *leftEdit = nullptr; ///< left site
    QLineEdit *rightEdit = nullptr; ///< right site
};

} // namespace basepad::ui
