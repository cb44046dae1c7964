#pragma once
#include "core/figures/Figure.h"

#include <string>

namespace basepad::figures {

enum class FigureFormat { Svg, Pdf, Png, Unknown };

/// The format named by a file's extension (.svg, .pdf, .png; any case).
FigureFormat figureFormatOf(const std::string &path);

/// The figure in that format, as file bytes; empty for Unknown.
std::string encodeFigure(const Figure &figure, FigureFormat format);

/// Writes the figure in the format its extension names, through the careful save.
/// False for an unknown extension or a file that cannot be written.
bool writeFigure(const Figure &figure, const std::string &path);

} // namespace basepad::figures
