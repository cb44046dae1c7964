/*
 * A fixed-size grey About box whose only content is the program's name, drawn large in the middle.
 */
#include "ui/app/AboutDialog.h"

#include <QGuiApplication>
#include <QLabel>

#include "ui/common/ChildWindows.h"
#include "ui/common/UiText.h"

namespace basepad::ui {

AboutDialog::AboutDialog(QWidget *parent) : QDialog(parent) {
    setWindowTitle(trUi("关于"));
    setFixedSize(495, 222);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(pal);
    auto *label = new QLabel(QStringLiteral("Basepad 1.0"), this);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(32);
    label->setFont(font);
    label->adjustSize();
    // adjustSize comes first so the label's size is known; it is then centred in the 495 by 222
    // box, 10 pixels above centre.
    label->move((width() - label->width()) / 2, (height() - label->height()) / 2 - 10);
    centreOnScreen(*this);
}

} // namespace basepad::ui
