#pragma once
#include <QDialog>

class QLineEdit;

/// "移除载体序列": asks for the vector sequence at the two insertion sites.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget *parent = nullptr);

    QLineEdit *Edit1 = nullptr; ///< left site
    QLineEdit *Edit2 = nullptr; ///< right site
};
