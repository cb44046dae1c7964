#pragma once
#include <string>
#include <string_view>

#include "core/documents/Alphabet.h"

namespace basepad {

/// The name shown in a window title: the part of a path after its last '/' (or '\\'),
/// limited to the platform's 260-character path buffer.
std::string displayFileName(std::string_view path);

/// "DNA->" or "Protein->" followed by the directory-free file name.
std::string windowTitleFor(SeqKind kind, std::string_view fileName);

/// The document of one sequence window: text, header, file name and modified flag.
struct SequenceDocument {
    SeqKind kind = SeqKind::Dna;
    std::string text;
    std::string header;
    std::string fileName = "Untitled";
    bool modified = false;

    std::string title() const { return windowTitleFor(kind, fileName); }
    bool isUntitled() const { return fileName == "Untitled"; }
};

} // namespace basepad
