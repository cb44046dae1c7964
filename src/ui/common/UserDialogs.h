#pragma once
#include <QString>
#include <QStringList>

#include "core/util/NativeName.h"

class QPrinter;
class QWidget;

namespace basepad::ui {

/// Buttons and icons of a message box, as the windows ask for them.
enum class Buttons { Ok, YesNo, YesNoCancel, OkCancel };
enum class Icon { None, Information, Warning, Question, Exclamation, Error };
enum class Answer { Ok, Yes, No, Cancel };

/// Every message box and file dialog of the windows goes through this interface,
/// so that tests can answer them without a user.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;
    virtual Answer message(QWidget *parent, const QString &caption, const QString &text, Buttons buttons,
                           Icon icon) = 0;
    /// Returns the chosen path, or an empty string when cancelled. `filter` uses the
    /// "Description|*.ext|Description|*.ext" form of the product's dialogs.
    virtual QString openFile(QWidget *parent, const QString &filter, const QString &defaultExtension) = 0;
    /// `proposed`, when given, is the path the dialog starts with.
    virtual QString saveFile(QWidget *parent, const QString &filter, const QString &defaultExtension,
                             const QString &proposed) = 0;
    QString saveFile(QWidget *parent, const QString &filter, const QString &defaultExtension) {
        return saveFile(parent, filter, defaultExtension, QString());
    }
    /// The close question of a window holding unsaved work: "Save Changes?" captioned "Confimation",
    /// with Yes, No and Cancel; `document` names the window it is asked about.
    virtual Answer saveChangesQuestion(QWidget *parent, const QString &document);
    /// The platform printer setup dialog on printer (the shared one); true when confirmed, and the
    /// printer then holds the choice.
    virtual bool printerSetup(QWidget *parent, QPrinter &printer) = 0;
};

/// The dialogs in use: real Qt dialogs unless a test installed its own.
UserDialogs &dialogs();
/// Installs replacement dialogs (not owned); nullptr restores the real ones.
void setDialogs(UserDialogs *replacement);

/// Shorthand for dialogs().message(...).
Answer showMessage(QWidget *parent, const QString &caption, const QString &text, Buttons buttons = Buttons::Ok,
                   Icon icon = Icon::None);

/// The platform's invalid-integer message about entry, under the one caption every window uses.
void showInvalidInteger(QWidget *parent, const QString &entry);

/// A filter or filter name written with %1 where the program's name goes (if anywhere), so that name is
/// spelled once.
inline QString withNativeName(const char *text) {
    return QString::fromUtf8(text).replace(QLatin1String("%1"), QLatin1String(basepad::kProductName));
}

/// Converts a "Description|*.ext|..." filter into Qt's "Description (*.ext);;..." form.
QString toQtFilter(const QString &pipeFilter);

} // namespace basepad::ui
