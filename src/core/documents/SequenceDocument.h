#pragma once
#include <string>
#include <string_view>

#include "core/documents/Alphabet.h"
#include "core/documents/SequenceBuffer.h"

namespace basepad {

/// The name shown in a window title: the part of a path after its last '/',
/// limited to the platform's 260-character path buffer.
std::string displayFileName(std::string_view path);

/// "DNA->" or "Protein->" followed by the directory-free file name.
std::string windowTitleFor(SeqKind kind, std::string_view fileName);

/// The file name of a document that was never saved or read.
inline constexpr std::string_view kUntitled = "Untitled";

/// The document of one sequence window: its text (with the selection and the undo step the
/// editor works on), the header line, the file name and the modified flag.
struct SequenceDocument {
    SeqKind kind = SeqKind::Dna;
    SequenceBuffer buffer;
    std::string header;
    std::string fileName{kUntitled};
    bool modified = false;

    const std::string &text() const { return buffer.text(); }
    std::string title() const { return windowTitleFor(kind, fileName); }
    bool isUntitled() const { return fileName == kUntitled; }
};

} // namespace basepad
