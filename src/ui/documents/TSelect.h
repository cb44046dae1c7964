#pragma once
#include <QDialog>

class QLineEdit;

/// "区域选择": the two positions of Select from ... to.
class TSelect : public QDialog {
    Q_OBJECT
public:
    explicit TSelect(QWidget *parent = nullptr);
    QLineEdit *Edit1 = nullptr;
    QLineEdit *Edit2 = nullptr;
};
