/*
 * Finds font files for the figure writers by checking a fixed list of install locations for each
 * face. The first path that names an existing regular file wins, and an empty string means none of
 * them exists.
 */
#include "core/figures/FigureFonts.h"

#include <filesystem>
#include <initializer_list>

namespace basepad::figures::detail {
namespace {

std::string firstExisting(std::initializer_list<const char *> paths)
{
    // The error_code overload keeps a lookup or permission failure from throwing, so such a path
    // just counts as absent.
    std::error_code error;
    for (const char *path : paths)
        if (std::filesystem::is_regular_file(path, error))
            return path;
    return {};
}

} // namespace

std::string monospaceFontPath(bool bold)
{
    if (bold)
        return firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf",
                              "/usr/share/fonts/TTF/DejaVuSansMono-Bold.ttf",
                              "/usr/share/fonts/dejavu/DejaVuSansMono-Bold.ttf"});
    return firstExisting({"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "/usr/share/fonts/TTF/DejaVuSansMono.ttf",
                          "/usr/share/fonts/dejavu/DejaVuSansMono.ttf"});
}

std::string ideographFontPath()
{
    return firstExisting({"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"});
}

} // namespace basepad::figures::detail
