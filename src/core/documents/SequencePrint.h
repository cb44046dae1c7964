#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/documents/Alphabet.h"
#include "core/print/PrintLayout.h"

namespace basepad {

/// The numbered lines of a printed sequence: up to six blocks of 10 characters, each followed
/// by a blank, then a blank and the position of the line's last character.
std::vector<std::string> sequencePrintLines(std::string_view text);

/// The print job of a sequence window's "打印": the header line at (80, 50) on the first page
/// ("Printed by Basepad, Date: " for DNA, "Printed by Basepad, " for protein, then the date and
/// time, ", " and the window title), the lines at x = 125, y = 200 + 60 r, 45 to a page, a new
/// page after every 45th line. Courier 12 pt, device units at 300 dots per inch.
/// dateTime is passed in (currentDateTimeText() in the windows) so the layout is reproducible.
PrintJob sequencePrintJob(SeqKind kind, std::string_view text, std::string_view windowTitle,
                          std::string_view dateTime);

} // namespace basepad
