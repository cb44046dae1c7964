#pragma once
#include <QDialog>

class QLineEdit;

namespace basepad::ui {

/// "移除载体序列": asks for the vector sequence at the two insertion sites.
class VectorRemovalDialog : public QDialog {
    Q_OBJECT
public:
    explicit VectorRemovalDialog(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; ///< left site
    QLineEdit *Edit2 = nullptr; ///< right site
};

} // namespace basepad::ui
