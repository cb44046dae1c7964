/*
 * Translates the selected part of a text in one, three or six reading frames with a given genetic
 * code, naming each result after the base name from translationInput plus its frame.
 */
#include "core/tools/FrameTranslation.h"

#include <string>

namespace basepad {

std::vector<TranslationResult> translateWithCode(std::string_view text, Selection selection, std::string_view fileName,
                                                 int frames, const GeneticCode &code) {
    const auto [start, len, base] = translationInput(text, selection, fileName);
    std::vector<TranslationResult> results;
    if (frames == 1) {
        results.push_back({base, translateFrameWith(code, text, start, len, 1)});
        return results;
    }
    // Any frames value other than 1 and 6 gives the three forward frames, named Frame1 to Frame3;
    // six frames name them Frame+1 to Frame+3.
    const bool six = frames == 6;
    for (int frame = 1; frame <= 3; ++frame)
        results.push_back({base + "Frame" + (six ? "+" : "") + std::to_string(frame),
                           translateFrameWith(code, text, start, len, frame)});
    if (six) {
        // The reverse strand of the input alone: its frames end where the input ends.
        const std::string reverse = reverseComplement(text.substr(std::min(start - 1, text.size()), len));
        for (int frame = 1; frame <= 3; ++frame)
            results.push_back(
                {base + "Frame-" + std::to_string(frame), translateFrameWith(code, reverse, 1, reverse.size(), frame)});
    }
    return results;
}

} // namespace basepad
