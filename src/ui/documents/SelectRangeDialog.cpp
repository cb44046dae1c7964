/*
 * Builds the "区域选择" dialog from TwoFieldDialog using the fixed geometry above, gives its two edits
 * object names so they can be found by name, and centres it on the screen.
 */
#include "ui/documents/SelectRangeDialog.h"

#include <QLineEdit>

#include "ui/common/ChildWindows.h"
#include "ui/common/UiText.h"

namespace basepad::ui {

namespace {

// No prompt: the two labels say it all.
const TwoFieldGeometry kGeometry = {
    QSize(425, 125),        {},
    QRect(16, 24, 60, 22),  QRect(80, 22, 121, 24),
    QRect(216, 24, 24, 22), QRect(244, 22, 121, 24),
    QRect(170, 72, 85, 28),
};

} // namespace

SelectRangeDialog::SelectRangeDialog(QWidget *parent)
    : TwoFieldDialog(trUi("区域选择"), QString(), trUi("选择 从"), trUi("到"), &kGeometry, parent), fromEdit(firstEdit),
      toEdit(secondEdit) {
    fromEdit->setObjectName(QStringLiteral("fromEdit"));
    toEdit->setObjectName(QStringLiteral("toEdit"));
    centreOnScreen(*this);
}

} // namespace basepad::ui
