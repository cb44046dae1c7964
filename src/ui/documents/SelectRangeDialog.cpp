#include "ui/documents/SelectRangeDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/common/ChildWindows.h"

namespace basepad::ui {

SelectRangeDialog::SelectRangeDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("区域选择"));
    setFixedSize(425, 125);
    auto *fromLabel = new QLabel(QStringLiteral("选择 从"), this);
    fromLabel->setGeometry(16, 24, 60, 22);
    fromEdit = new QLineEdit(this);
    fromEdit->setObjectName(QStringLiteral("fromEdit"));
    fromEdit->setGeometry(80, 22, 121, 24);
    auto *toLabel = new QLabel(QStringLiteral("到"), this);
    toLabel->setGeometry(216, 24, 24, 22);
    toEdit = new QLineEdit(this);
    toEdit->setObjectName(QStringLiteral("toEdit"));
    toEdit->setGeometry(244, 22, 121, 24);
    auto *ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setGeometry(170, 72, 85, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    centreOnScreen(*this);
}

} // namespace basepad::ui
