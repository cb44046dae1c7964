#include "core/figures/FigureFonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>

namespace basepad::figures::detail {
namespace {

std::string firstExisting(std::initializer_list<const char *> paths)
{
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

std::string readFontFile(const std::string &path)
{
    if (path.empty())
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FontFace::FontFace(const std::string &path) : bytes_(readFontFile(path))
{
    if (bytes_.empty() || FT_Init_FreeType(&library_) != 0) {
        library_ = nullptr;
        return;
    }
    if (FT_New_Memory_Face(library_, reinterpret_cast<const FT_Byte *>(bytes_.data()),
                           static_cast<FT_Long>(bytes_.size()), 0, &face_)
        != 0)
        face_ = nullptr;
}

FontFace::~FontFace()
{
    if (face_)
        FT_Done_Face(face_);
    if (library_)
        FT_Done_FreeType(library_);
}

} // namespace basepad::figures::detail
