#pragma once
#include <QString>

class QDialog;
class QLineEdit;
class QPushButton;

namespace basepad::ui {

/// The controls of a sequence find dialog: the entry and its three buttons.
struct FindDialogControls {
    QLineEdit *edit = nullptr;
    QPushButton *find = nullptr;
    QPushButton *next = nullptr;
    QPushButton *cancel = nullptr;
};

/// Lays out the shared find-dialog form (the DNA and the protein find dialogs are the same window
/// with their own caption and prompt): 382 x 175 at (418, 43), on top, not modal, discarded on close.
FindDialogControls buildFindDialog(QDialog &dialog, const QString &caption, const QString &prompt);

} // namespace basepad::ui
