#pragma once
#include "core/figures/Figure.h"

#include <string>

namespace basepad::figures {

/// How labels are set. Embedded: DejaVu Sans Mono goes into the file with a Unicode map, so that
/// every label, in any script, can be searched and copied. Standard: the reader's own Courier
/// faces, a far smaller file, Latin-1 and a few typographic marks only (other characters become
/// '?'). Embedded falls back to Standard where the font is not installed.
enum class PdfLabelFont { Embedded, Standard };

/// The figure as a one-page vector PDF, the page the figure's size at 96 pixels per inch, every
/// label a text object.
std::string toPdf(const Figure &figure, PdfLabelFont labelFont = PdfLabelFont::Embedded);

} // namespace basepad::figures
