#pragma once
#include <QAction>
#include <QList>
#include <QPrinter>
#include <QString>
#include <QStringList>
#include <QTest>
#include <deque>
#include <functional>

#include "ui/common/UserDialogs.h"

namespace basepad::ui::testing {

/// One message box as a window asked for it.
struct ShownMessage {
    QString caption, text;
    Buttons buttons;
    Icon icon;
};

/// Answers every message box and file dialog from a script and records what was asked.
/// Queued answers and paths are used first; once a queue is empty the fixed default is returned.
class RecordingDialogs : public UserDialogs {
public:
    std::deque<Answer> answers;
    Answer answer = Answer::Ok; ///< when no answer is queued
    std::deque<QString> openPaths, savePaths;
    QString openPath, savePath; ///< when no path is queued ("" = cancelled)
    bool printAnswer = false;
    /// A confirmed printer setup chooses this PDF file, when set, as the user would in the dialog.
    QString printFile;
    /// The output file each printer setup showed when it opened.
    QStringList setupShowed;

    QList<ShownMessage> shown;
    QStringList openFilters, saveFilters, openExtensions, saveExtensions;
    QStringList saveProposals; ///< the path each save dialog started with ("" = none)
    QStringList documentsAsked; ///< the document named by each "Save Changes?"
    /// Called as each "Save Changes?" is asked, to look at the windows at that moment.
    std::function<void()> whenAskedToSave;

    /// Every message so far as caption, separator, text.
    QStringList messages(const QString &separator = QStringLiteral(": ")) const {
        QStringList v;
        for (const ShownMessage &m : shown)
            v << m.caption + separator + m.text;
        return v;
    }
    /// The texts of every message so far.
    QStringList texts() const {
        QStringList v;
        for (const ShownMessage &m : shown)
            v << m.text;
        return v;
    }

    Answer message(QWidget *, const QString &caption, const QString &text, Buttons buttons, Icon icon) override {
        shown.append({caption, text, buttons, icon});
        if (answers.empty())
            return answer;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    QString openFile(QWidget *, const QString &filter, const QString &extension) override {
        openFilters.append(filter);
        openExtensions.append(extension);
        return take(openPaths, openPath);
    }
    Answer saveChangesQuestion(QWidget *parent, const QString &document) override {
        documentsAsked.append(document);
        if (whenAskedToSave)
            whenAskedToSave();
        return UserDialogs::saveChangesQuestion(parent, document);
    }
    QString saveFile(QWidget *, const QString &filter, const QString &extension, const QString &proposed) override {
        saveProposals.append(proposed);
        saveFilters.append(filter);
        saveExtensions.append(extension);
        return take(savePaths, savePath);
    }
    bool printerSetup(QWidget *, QPrinter &printer) override {
        setupShowed.append(printer.outputFileName());
        if (printAnswer && !printFile.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(printFile);
        }
        return printAnswer;
    }

private:
    static QString take(std::deque<QString> &queue, const QString &fallback) {
        if (queue.empty())
            return fallback;
        QString s = queue.front();
        queue.pop_front();
        return s;
    }
};

/// Triggers a menu item that must be enabled.
inline void triggerAction(QAction *a) {
    QVERIFY2(a->isEnabled(), qPrintable(a->text()));
    a->trigger();
}

/// A file of the shared test fixtures: tests/fixtures/<area>/<name>.
inline QString fixturePath(const char *area, const char *name) {
    return QStringLiteral(BASEPAD_FIXTURES "/") + QLatin1String(area) + QLatin1Char('/') + QLatin1String(name);
}

} // namespace basepad::ui::testing
