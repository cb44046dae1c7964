/*
 * The Qt implementation of UserDialogs, and the switch that lets other code replace it: dialogs()
 * returns the replacement given to setDialogs when there is one, else one QtDialogs made on first
 * use, and showMessage goes through it. Each QtDialogs method runs a modal Qt dialog and maps its
 * result to an Answer or a path. toQtFilter turns "text|patterns" filters into Qt's form.
 */
#include "ui/common/UserDialogs.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

#include "core/util/PlatformInt.h"
#include "ui/common/UiText.h"

namespace basepad::ui {
namespace {

// Each method builds its dialog on the stack and runs exec, so it blocks until answered and leaves
// no window behind.
class QtDialogs final : public UserDialogs {
public:
    Answer message(QWidget *parent, const QString &caption, const QString &text, Buttons buttons,
                   Icon icon) override {
        QMessageBox box(parent);
        box.setWindowTitle(caption);
        box.setText(text);
        switch (icon) {
        case Icon::None: box.setIcon(QMessageBox::NoIcon); break;
        case Icon::Information: box.setIcon(QMessageBox::Information); break;
        case Icon::Warning:
        // Warning and Exclamation both show the Qt warning icon.
        case Icon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case Icon::Question: box.setIcon(QMessageBox::Question); break;
        case Icon::Error: box.setIcon(QMessageBox::Critical); break;
        }
        switch (buttons) {
        case Buttons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case Buttons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case Buttons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case Buttons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
        }
        // Any result but Yes, No or Ok, such as Cancel or closing the box, becomes Cancel.
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Ok: return Answer::Ok;
        default: return Answer::Cancel;
        }
    }

    QString openFile(QWidget *parent, const QString &filter, const QString &defaultExtension) override {
        QFileDialog dialog(parent);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setNameFilter(toQtFilter(filter));
        // The extension is given with its dot and Qt wants it without: ".txt" becomes "txt".
        // remove drops every dot, not only the first.
        dialog.setDefaultSuffix(QString(defaultExtension).remove(QLatin1Char('.')));
        // An empty string means cancelled or nothing chosen; callers test for isEmpty.
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                         : QString();
    }

    QString saveFile(QWidget *parent, const QString &filter, const QString &defaultExtension,
                     const QString &proposed) override {
        QFileDialog dialog(parent);
        if (!proposed.isEmpty())
            dialog.selectFile(proposed);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(toQtFilter(filter));
        dialog.setDefaultSuffix(QString(defaultExtension).remove(QLatin1Char('.')));
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                         : QString();
    }

    // This override puts the document's title under the question as informative text; the base
    // version ignores it.
    Answer saveChangesQuestion(QWidget *parent, const QString &document) override {
        QMessageBox box(QMessageBox::Question, QStringLiteral("Confimation"), QStringLiteral("Save Changes?"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, parent);
        box.setInformativeText(document);
        switch (box.exec()) {
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        default: return Answer::Cancel;
        }
    }

    bool printerSetup(QWidget *parent, QPrinter &printer) override {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }
};

QtDialogs &qtDialogs() {
    static QtDialogs instance;
    return instance;
}

// Null means the Qt dialogs are used; setDialogs(nullptr) returns to them.
UserDialogs *g_replacement = nullptr;

} // namespace

// The base version asks the same question through message, without naming the document.
Answer UserDialogs::saveChangesQuestion(QWidget *parent, const QString &) {
    return message(parent, QStringLiteral("Confimation"), QStringLiteral("Save Changes?"), Buttons::YesNoCancel,
                   Icon::Question);
}

UserDialogs &dialogs() { return g_replacement ? *g_replacement : qtDialogs(); }

void setDialogs(UserDialogs *replacement) { g_replacement = replacement; }

Answer showMessage(QWidget *parent, const QString &caption, const QString &text, Buttons buttons, Icon icon) {
    return dialogs().message(parent, caption, text, buttons, icon);
}

// Pairs of label and patterns: "Text|*.txt;*.seq|All|*.*" becomes "Text (*.txt *.seq);;All (*.*)".
// A trailing label without patterns is dropped by the i + 1 < size test.
QString toQtFilter(const QString &pipeFilter) {
    const QStringList parts = pipeFilter.split(QLatin1Char('|'));
    QStringList filters;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        filters << QStringLiteral("%1 (%2)").arg(parts[i], QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')));
    return filters.join(QStringLiteral(";;"));
}

// The message text is the core's invalidIntegerMessage for the entry as typed.
void showInvalidInteger(QWidget *parent, const QString &entry) {
    showMessage(parent, trUi("错误"), QString::fromStdString(basepad::invalidIntegerMessage(entry.toStdString())),
                Buttons::Ok, Icon::Error);
}

} // namespace basepad::ui
