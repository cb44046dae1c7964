#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <exception>
#include <new>

#include "core/util/TempCleanup.h"
#include "ui/alignment/AlignmentWindow.h"
#include "ui/app/GuardedApplication.h"
#include "ui/app/MainWindow.h"
#include "ui/app/StartupArguments.h"
#include "ui/common/InterruptedSaves.h"
#include "ui/common/Language.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/ProteinWindow.h"

using namespace basepad::ui;

int main(int argc, char **argv) try {
    // Qt is given the program's name only: every argument is the program's own, so that a file named
    // like a Qt option ("-reverse") is opened, not obeyed. Qt's settings come from its QT_* variables.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.push_back(QString::fromLocal8Bit(argv[i]));
    int qtArgc = 1;
    GuardedApplication app(qtArgc, argv);
    basepad::removeStaleTemporaries();
    basepad::installTempCleanup();
    // No display name: the platform would append it to every dialog's caption, and a narrow box
    // would then elide its own caption to make room for it.
    QApplication::setApplicationName(QStringLiteral("Basepad"));
    // Chinese unless English was chosen with "帮助 > 语言 / Language".
    installLanguage(chosenLanguage());

    MainWindow frame;
    frame.showMaximized();
    // A save killed while it wrote over a file in place left a whole copy: offered before anything opens.
    offerInterruptedSaves(&frame);

    const StartupArguments started = parseStartupArguments(arguments);
    // "--align FILE": an alignment window that has opened FILE, owned by the start-up DNA window.
    if (started.hasAlignFile) {
        frame.openStartupWindow();
        if (DnaWindow *owner = frame.currentDnaWindow())
            openAlignmentWindow(*owner, &frame)->openAlignedFile(started.alignFile);
    }

    // Files given on the command line open as a file manager opens them: each in a new
    // window, the first in the start-up window when it fits its kind. One that is too large for memory
    // says so and the others still open.
    bool first = true;
    for (const QString &path : started.files) {
        try {
            const bool protein = QFileInfo(path).suffix().compare(QStringLiteral("pro"), Qt::CaseInsensitive) == 0 ||
                                 opensAsProtein(&frame, path);
            if (protein) {
                frame.newProteinWindow()->readFile(path);
            } else {
                DnaWindow *w = frame.currentDnaWindow();
                if (!first || !w || !w->text().empty())
                    w = frame.newDnaWindow();
                w->readFile(path);
            }
        } catch (const std::bad_alloc &) {
            showOutOfMemory(&frame);
        }
        first = false;
    }
    return app.exec();
} catch (const std::exception &e) {
    // A failure while starting is shown as the platform shows an unhandled error; the program then ends.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QMessageBox::critical(nullptr, QStringLiteral("Basepad"), QString::fromLocal8Bit(e.what()));
    return 0;
}
