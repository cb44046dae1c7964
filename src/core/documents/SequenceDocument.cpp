#include "core/documents/SequenceDocument.h"

namespace basepad {

std::string displayFileName(std::string_view path) {
    const auto slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    // The title is formatted through a buffer of the platform's path limit (260 with its terminator).
    if (name.size() > 259)
        name = name.substr(0, 259);
    return std::string(name);
}

std::string windowTitleFor(SeqKind kind, std::string_view fileName) {
    return (kind == SeqKind::Dna ? "DNA->" : "Protein->") + displayFileName(fileName);
}

} // namespace basepad
