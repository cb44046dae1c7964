#include "core/figures/Figure.h"

#include "core/figures/FigureGeometry.h"

namespace basepad::figures {

double textWidth(const std::string &utf8, double size)
{
    // The writers' own decoder, so the room reserved here is the room they draw in.
    int columns = 0;
    detail::layoutColumns(utf8, columns);
    return columns * 0.6 * size;
}

} // namespace basepad::figures
