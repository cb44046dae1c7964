#pragma once
#include <QString>

#include "core/figures/Figure.h"
#include "core/print/PrintLayout.h"

class QPrinter;
class QWidget;

namespace basepad::ui {

/// The program's one printer, chosen with "打印设置..." and used by every print command.
/// Its resolution is fixed at 300 dots per inch, the scale the print layouts are computed for.
QPrinter &sharedPrinter();

/// The printer setup dialog on the shared printer; true when confirmed. A file chosen there may be
/// written over once by the next print, since the dialog has asked about it.
bool editPrintSetup(QWidget *parent);

/// The file the next job to `printer` would be written to: the file chosen in the setup while that
/// choice is unused, else the chosen name when no such file exists yet, else a fresh name beside it
/// ("name-2.pdf", "name-3.pdf", ...). A directory or an empty name gets "Basepad.pdf" in it (or in
/// the home folder). Empty when the printer prints on paper.
QString nextOutputFile(const QPrinter &printer);

/// Draws a print job laid out by the core on the shared printer. Returns where it went (the file
/// written or the printer's name), or an empty string when the printer could not start the job.
QString printJob(const basepad::PrintJob &job);

/// Prints a figure from a window, the whole figure fitted to one page, and says where it went as
/// printFromWindow does.
bool printFigureFromWindow(QWidget *from, const basepad::figures::Figure &figure, const QString &title);

/// Prints a job from a window: says in the frame's status bar where it went, or shows "The printer
/// could not start the job." False when it could not start.
bool printFromWindow(QWidget *from, const basepad::PrintJob &job);

} // namespace basepad::ui
