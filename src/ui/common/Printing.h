#pragma once
#include "core/print/PrintLayout.h"

class QPrinter;
class QWidget;

namespace basepad::ui {

/// The program's one printer, chosen with "打印设置..." and used by every print command.
/// Its resolution is fixed at 300 dots per inch, the scale the print layouts are computed for.
QPrinter &sharedPrinter();

/// Draws a print job laid out by the core on the shared printer (or on `printer` when given).
/// Returns false when the printer could not start the job.
bool printJob(const basepad::PrintJob &job, QPrinter *printer = nullptr);

} // namespace basepad::ui
