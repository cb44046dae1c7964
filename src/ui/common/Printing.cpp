#include "ui/common/Printing.h"

#include "ui/common/FigurePainter.h"

#include <functional>

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QMainWindow>
#include <QPainter>
#include <QPrinter>
#include <QStatusBar>

#include "ui/common/UiText.h"
#include "ui/common/UserDialogs.h"

namespace basepad::ui {

namespace {

/// The file the last confirmed setup chose, until a print has used it.
QString &fileAskedAbout() {
    static QString file;
    return file;
}

bool printsToFile(const QPrinter &printer) {
    return printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty();
}

} // namespace

QPrinter &sharedPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    static bool initialised = false;
    if (!initialised) {
        printer.setResolution(300);
        initialised = true;
    }
    return printer;
}

bool editPrintSetup(QWidget *parent) {
    QPrinter &printer = sharedPrinter();
    if (!dialogs().printerSetup(parent, printer))
        return false;
    fileAskedAbout() = printsToFile(printer) ? printer.outputFileName() : QString();
    return true;
}

QString nextOutputFile(const QPrinter &printer) {
    if (!printsToFile(printer))
        return {};
    QString chosen = printer.outputFileName();
    // The setup dialog offers a folder as the file until a name is typed; such a choice still prints.
    if (chosen.isEmpty() || chosen.endsWith(QLatin1Char('/')) || QFileInfo(chosen).isDir()) {
        const QString dir = chosen.isEmpty() ? QDir::homePath() : chosen;
        chosen = QDir(dir).filePath(QStringLiteral("Basepad.pdf"));
    } else if (chosen == fileAskedAbout()) {
        return chosen;
    }
    if (!QFileInfo::exists(chosen))
        return chosen;
    const QFileInfo info(chosen);
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString stem = info.dir().filePath(info.completeBaseName());
    for (int n = 2;; ++n) {
        const QString candidate = QStringLiteral("%1-%2%3").arg(stem).arg(n).arg(suffix);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

QString printPages(const QString &title, int dotsPerInch, const std::function<bool(QPrinter &, QPainter &)> &paint) {
    QPrinter &target = sharedPrinter();
    target.setResolution(dotsPerInch);
    target.setDocName(title);
    // The job goes to its own file; the printer keeps the name the user chose for the next one.
    const QString chosen = target.outputFileName();
    const QString file = nextOutputFile(target);
    if (!file.isEmpty())
        target.setOutputFileName(file);
    struct Restore {
        QPrinter &printer;
        QString name;
        ~Restore() {
            if (printer.outputFileName() != name)
                printer.setOutputFileName(name);
        }
    } restore{target, chosen};
    QPainter painter;
    if (!painter.begin(&target))
        return {};
    const bool drawn = paint(target, painter);
    if (!painter.end() || !drawn)
        return {};
    if (file == fileAskedAbout())
        fileAskedAbout().clear(); // asked about once, written once
    return file.isEmpty() ? target.printerName() : file;
}

QString printJob(const basepad::PrintJob &job) {
    return printPages(QString::fromStdString(job.title), job.dotsPerInch, [&job](QPrinter &target, QPainter &painter) {
        // Device units of the layout are printer dots; the painter's coordinates are the same at this resolution.
        for (std::size_t p = 0; p < job.pages.size(); ++p) {
            if (p > 0)
                target.newPage();
            const basepad::PrintPage &page = job.pages[p];
            for (const auto &r : page.rects)
                painter.fillRect(r.x, r.y, r.width, r.height, QColor::fromRgb(r.rgb));
            for (const auto &t : page.texts) {
                QFont font(QString::fromStdString(t.font));
                font.setPointSize(t.pointSize);
                font.setBold(t.bold);
                font.setStyleHint(QFont::TypeWriter);
                painter.setFont(font);
                // Text positions name the top-left corner of the text, as on the original printer canvas.
                painter.drawText(t.x, t.y + painter.fontMetrics().ascent(), QString::fromUtf8(t.text.c_str()));
            }
        }
        return true;
    });
}

namespace {

bool reportPrint(QWidget *from, const QString &where) {
    if (where.isEmpty()) {
        showMessage(from, QStringLiteral("Error"), QStringLiteral("The printer could not start the job."), Buttons::Ok,
                    Icon::Error);
        return false;
    }
    if (auto *frame = qobject_cast<QMainWindow *>(from ? from->window() : nullptr))
        frame->statusBar()->showMessage(trUi("已打印到 %1").arg(QDir::toNativeSeparators(where)));
    return true;
}

} // namespace

bool printFromWindow(QWidget *from, const basepad::PrintJob &job) { return reportPrint(from, printJob(job)); }

bool printFigureFromWindow(QWidget *from, const basepad::figures::Figure &figure, const QString &title) {
    const QString where = printPages(title, 300, [&figure](QPrinter &target, QPainter &painter) {
        // The whole figure on one page, as large as the page allows.
        const QRectF page = target.pageLayout().paintRectPixels(target.resolution());
        if (figure.width <= 0 || figure.height <= 0)
            return false;
        const double scale = std::min(page.width() / figure.width, page.height() / figure.height);
        painter.scale(scale, scale);
        paintFigure(painter, figure);
        return true;
    });
    return reportPrint(from, where);
}

} // namespace basepad::ui
