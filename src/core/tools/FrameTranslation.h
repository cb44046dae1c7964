#pragma once
#include <string_view>
#include <vector>

#include "core/documents/EditorLayout.h"
#include "core/tools/GeneticCodes.h"
#include "core/tools/SequenceTools.h"

namespace basepad {

/// The translation commands with a chosen genetic code and up to six frames: frames 1 and 3 as
/// translateCommand gives them (translated with code), frames 6 adds the three frames of the
/// reverse complement of the input. Six-frame headers name the frame: "Frame+1" ... "Frame-3".
std::vector<TranslationResult> translateWithCode(std::string_view text, Selection selection, std::string_view fileName,
                                                 int frames, const GeneticCode &code);

} // namespace basepad
