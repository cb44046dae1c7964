#include "core/documents/SequenceDocument.h"

#include "core/util/FileName.h"

namespace basepad {

std::string displayFileName(std::string_view path) {
    std::string name = fileNameOf(path);
    // The title is formatted through a buffer of the platform's path limit (260 with its terminator).
    if (name.size() > 259)
        name.resize(259);
    return name;
}

std::string windowTitleFor(SeqKind kind, std::string_view fileName) {
    return (kind == SeqKind::Dna ? "DNA->" : "Protein->") + displayFileName(fileName);
}

} // namespace basepad
