/*
 * Builds the modal dialog that asks for the vector sequence at the left and right insertion sites
 * by reusing TwoFieldDialog with a fixed pixel layout. The two public edit pointers are the base
 * class's fields under site names, and the OK button gets a plain Latin label and object name.
 */
#include "ui/tools/VectorRemovalDialog.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/common/ChildWindows.h"
#include "ui/common/UiText.h"

namespace basepad::ui {

namespace {

// The fixed pixel layout lives at namespace scope, so the pointer handed to TwoFieldDialog stays
// valid for every dialog built.
const TwoFieldGeometry kGeometry = {
    QSize(357, 212),         {QRect(24, 12, 310, 20), QRect(24, 34, 320, 20)},
    QRect(40, 70, 60, 22),   QRect(110, 68, 193, 24),
    QRect(40, 106, 60, 22),  QRect(110, 104, 193, 24),
    QRect(136, 150, 85, 28),
};

} // namespace

// The base class is built first, so firstEdit and secondEdit already exist when the two aliases
// copy them.
VectorRemovalDialog::VectorRemovalDialog(QWidget *parent)
    : TwoFieldDialog(trUi("移除载体序列"),
                     trUi("输入删除的载体序列\n(Only 6-15 nt at the both insertion sites, all 5'->3' please)"),
                     trUi("左侧"), trUi("右侧"), &kGeometry, parent),
      leftEdit(firstEdit), rightEdit(secondEdit) {
    setModal(true);
    leftEdit->setObjectName(QStringLiteral("leftEdit"));
    rightEdit->setObjectName(QStringLiteral("rightEdit"));
    // The label and object name are set directly rather than through trUi, so they stay the same
    // in every language.
    okButton->setText(QStringLiteral("OK"));
    okButton->setObjectName(QStringLiteral("OK"));
    // Centred on the screen, not over the window that asked.
    centreOnScreen(*this);
}

} // namespace basepad::ui
