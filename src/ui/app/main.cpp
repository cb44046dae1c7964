#include <QApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <exception>

#include "core/util/TempCleanup.h"
#include "ui/alignment/AlignmentWindow.h"
#include "ui/app/MainWindow.h"
#include "ui/common/Language.h"
#include "ui/documents/DnaWindow.h"
#include "ui/documents/ProteinWindow.h"

using namespace basepad::ui;

int main(int argc, char **argv) try {
    QApplication app(argc, argv);
    basepad::removeStaleTemporaries();
    basepad::installTempCleanup();
    // No display name: the platform would append it to every dialog's caption, and a narrow box
    // would then elide its own caption to make room for it.
    QApplication::setApplicationName(QStringLiteral("Basepad"));
    // Chinese unless English was chosen with "帮助 > 语言 / Language".
    installLanguage(chosenLanguage());

    MainWindow frame;
    frame.showMaximized();

    QStringList files = QApplication::arguments().mid(1);
    // "--align FILE": an alignment window that has opened FILE, owned by the start-up DNA window.
    if (const auto at = files.indexOf(QStringLiteral("--align")); at >= 0) {
        const QString alignFile = files.value(at + 1);
        files.remove(at, at + 1 < files.size() ? 2 : 1);
        frame.openStartupWindow();
        if (DnaWindow *owner = frame.currentDnaWindow())
            openAlignmentWindow(*owner, &frame)->openAlignedFile(alignFile);
    }

    // Files given on the command line open as a file manager opens them: each in a new
    // window, the first in the start-up window when it fits its kind.
    bool first = true;
    for (const QString &path : files) {
        const bool protein = QFileInfo(path).suffix().compare(QStringLiteral("pro"), Qt::CaseInsensitive) == 0;
        if (protein) {
            frame.newProteinWindow()->readFile(path);
        } else {
            DnaWindow *w = frame.currentDnaWindow();
            if (!first || !w || !w->text().empty())
                w = frame.newDnaWindow();
            w->readFile(path);
        }
        first = false;
    }
    return app.exec();
} catch (const std::exception &e) {
    // A failure while starting is shown as the platform shows an unhandled error; the program then ends.
    QApplication app(argc, argv);
    QMessageBox::critical(nullptr, QStringLiteral("Basepad"), QString::fromLocal8Bit(e.what()));
    return 0;
}
