#include "ui/common/Printing.h"

#include <QFont>
#include <QPainter>
#include <QPrinter>

namespace basepad::ui {

QPrinter &sharedPrinter() {
    static QPrinter printer(QPrinter::HighResolution);
    static bool initialised = false;
    if (!initialised) {
        printer.setResolution(300);
        initialised = true;
    }
    return printer;
}

bool printJob(const basepad::PrintJob &job, QPrinter *printer) {
    QPrinter &target = printer ? *printer : sharedPrinter();
    target.setResolution(job.dotsPerInch);
    target.setDocName(QString::fromStdString(job.title));
    QPainter painter;
    if (!painter.begin(&target))
        return false;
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
    return painter.end();
}

} // namespace basepad::ui
