/*
 * Puts the fixed-geometry find form on a dialog the caller made and returns the controls it
 * created. Each widget is a child of the dialog, which owns it; the caller connects the buttons.
 */
#include "ui/common/FindDialogLayout.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace basepad::ui {

FindDialogControls buildFindDialog(QDialog &dialog, const QString &caption, const QString &prompt) {
    // Closing deletes the dialog and every control returned here with it, so the caller must not
    // keep these pointers past close.
    dialog.setAttribute(Qt::WA_DeleteOnClose);
    dialog.setModal(false);
    dialog.setWindowTitle(caption);
    dialog.setFixedSize(382, 175);
    dialog.move(418, 43);
    auto *promptLabel = new QLabel(prompt, &dialog);
    promptLabel->setGeometry(20, 16, 340, 22);
    auto *label = new QLabel(QStringLiteral("查找"), &dialog);
    label->setGeometry(20, 52, 40, 22);

    FindDialogControls c;
    c.edit = new QLineEdit(&dialog);
    // The object names let code look the controls up by name with findChild.
    c.edit->setObjectName(QStringLiteral("entry"));
    c.edit->setGeometry(64, 50, 296, 24);
    c.find = new QPushButton(QStringLiteral("查找"), &dialog);
    c.find->setObjectName(QStringLiteral("find"));
    c.find->setGeometry(40, 110, 85, 28);
    // As the default button, 查找 is pressed by Enter in the entry.
    c.find->setDefault(true);
    c.next = new QPushButton(QStringLiteral("继续查找"), &dialog);
    c.next->setObjectName(QStringLiteral("findNext"));
    c.next->setGeometry(148, 110, 85, 28);
    c.cancel = new QPushButton(QStringLiteral("取消"), &dialog);
    c.cancel->setObjectName(QStringLiteral("cancel"));
    c.cancel->setGeometry(256, 110, 85, 28);
    return c;
}

} // namespace basepad::ui
