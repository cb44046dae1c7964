#pragma once
#include "core/figures/Figure.h"

#include <string>

namespace basepad::figures {

/// The figure as a vector PDF drawn through cairo, one page per slice between the figure's page
/// breaks (one page without any), each page the slice's size at 96 pixels per inch. Labels are set
/// in DejaVu Sans Mono (ideographs from an installed CJK face), embedded as subsets with their
/// Unicode text, so that every label can be searched and copied. A page past 200 inches is drawn
/// smaller to fit; labels are left out where no font is installed.
std::string toPdf(const Figure &figure);

/// The figure as a PNG of `scale` image pixels per figure pixel: by default twice the figure's
/// pixels, as the windows export, so that a picture in a slide stays sharp. Anti-aliased shapes and
/// labels in the faces the PDF uses. Pictures too large for memory are drawn at a smaller scale.
std::string toPng(const Figure &figure, double scale = 2);

} // namespace basepad::figures
