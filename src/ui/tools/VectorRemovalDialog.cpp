#include "ui/tools/VectorRemovalDialog.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui/common/ChildWindows.h"

namespace basepad::ui {

VectorRemovalDialog::VectorRemovalDialog(QWidget *parent) : QDialog(parent) {
    setModal(true);
    setWindowTitle(QStringLiteral("移除载体序列"));
    setFixedSize(357, 212);
    auto *line1 = new QLabel(QStringLiteral("输入删除的载体序列"), this);
    line1->setGeometry(24, 12, 310, 20);
    auto *line2 = new QLabel(QStringLiteral("(Only 6-15 nt at the both insertion sites, all 5'->3' please)"), this);
    line2->setGeometry(24, 34, 320, 20);
    auto *left = new QLabel(QStringLiteral("左侧"), this);
    left->setGeometry(40, 70, 60, 22);
    leftEdit = new QLineEdit(this);
    leftEdit->setObjectName(QStringLiteral("leftEdit"));
    leftEdit->setGeometry(110, 68, 193, 24);
    auto *right = new QLabel(QStringLiteral("右侧"), this);
    right->setGeometry(40, 106, 60, 22);
    rightEdit = new QLineEdit(this);
    rightEdit->setObjectName(QStringLiteral("rightEdit"));
    rightEdit->setGeometry(110, 104, 193, 24);
    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OK"));
    ok->setGeometry(136, 150, 85, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Centred on the screen, not over the window that asked.
    centreOnScreen(*this);
}

} // namespace basepad::ui
