#pragma once
#include "core/figures/Figure.h"

#include <string>

namespace basepad::figures {

/// The figure as a PNG of `scale` image pixels per figure pixel: by default twice the figure's
/// pixels, as the windows export, so that a picture in a slide stays sharp. Anti-aliased shapes
/// and labels in DejaVu Sans Mono (ideographs from an installed CJK face); labels are left out
/// where no font is installed. Pictures too large for memory are drawn at a smaller scale.
std::string toPng(const Figure &figure, double scale = 2);

} // namespace basepad::figures
