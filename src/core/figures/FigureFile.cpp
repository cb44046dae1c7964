/*
 * Turns a figure into file bytes in the format its path's extension names, then saves them.
 * figureFormatOf reads the extension, encodeFigure hands the figure to the SVG, PDF or PNG writer,
 * and writeFigure chains the two.
 */
#include "core/figures/FigureFile.h"

#include "core/figures/CairoWriters.h"
#include "core/figures/SvgWriter.h"
#include "core/util/Ascii.h"
#include "core/util/SafeFile.h"

namespace basepad::figures {

FigureFormat figureFormatOf(const std::string &path)
{
    const auto dot = path.find_last_of('.');
    // A dot followed later by a slash belongs to a directory name, as in "a.b/figure", so such a
    // path has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return FigureFormat::Unknown;
    const std::string extension = asciiLower(path.substr(dot + 1));
    if (extension == "svg")
        return FigureFormat::Svg;
    if (extension == "pdf")
        return FigureFormat::Pdf;
    if (extension == "png")
        return FigureFormat::Png;
    return FigureFormat::Unknown;
}

std::string encodeFigure(const Figure &figure, FigureFormat format)
{
    switch (format) {
    case FigureFormat::Svg:
        return toSvg(figure);
    case FigureFormat::Pdf:
        return toPdf(figure);
    case FigureFormat::Png:
        return toPng(figure);
    case FigureFormat::Unknown:
        break;
    }
    return {};
}

bool writeFigure(const Figure &figure, const std::string &path)
{
    const std::string bytes = encodeFigure(figure, figureFormatOf(path));
    // Empty bytes stop the save before saveFile is called. They come from an unknown extension or
    // from a writer that produced nothing.
    return !bytes.empty() && saveFile(path, bytes);
}

} // namespace basepad::figures
