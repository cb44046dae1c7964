#pragma once
#include <string>

// FreeType's handle types, declared as FreeType does, so that this header needs no FreeType headers.
typedef struct FT_LibraryRec_ *FT_Library;
typedef struct FT_FaceRec_ *FT_Face;

// Where the figure writers find their fonts. Labels are laid out for a monospaced face, so the PDF
// embeds and the PNG draws DejaVu Sans Mono; the PNG falls back to a CJK face for ideographs.
namespace basepad::figures::detail {

/// The regular or bold monospaced face; empty when it is not installed.
std::string monospaceFontPath(bool bold);
/// A face with CJK ideographs for characters the monospaced face lacks; empty when none is installed.
std::string ideographFontPath();
/// The whole file, or empty when it cannot be read.
std::string readFontFile(const std::string &path);

/// A FreeType face over a font file held in memory, with a library of its own so that writers on
/// different threads never share FreeType state. Invalid when the file is missing or unreadable.
class FontFace {
public:
    explicit FontFace(const std::string &path);
    ~FontFace();
    FontFace(const FontFace &) = delete;
    FontFace &operator=(const FontFace &) = delete;

    bool valid() const { return face_ != nullptr; }
    FT_Face face() const { return face_; }
    const std::string &bytes() const { return bytes_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::string bytes_;
};

} // namespace basepad::figures::detail
