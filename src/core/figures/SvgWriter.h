#pragma once
#include "core/figures/Figure.h"

#include <string>

namespace basepad::figures {

/// The figure as a standalone SVG document; every label is a <text> element, so the words stay
/// searchable and editable in a drawing program.
std::string toSvg(const Figure &figure);

} // namespace basepad::figures
