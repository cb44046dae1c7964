/*
 * Counts the lines and keeps the start of every kStride-th line; each lookup walks forward from
 * that checkpoint or from the cursor left by the previous lookup.
 */
#include "core/align/LineIndex.h"

#include <algorithm>

namespace basepad::align {

LineIndex::LineIndex(std::string_view text) : text_(text) {
    checkpoints_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) / kStride + 1);
    // count_ grows once per line, so a last line without LF still counts and an empty text gives
    // none.
    for (std::size_t at = 0; at < text.size(); ++count_) {
        if (count_ % kStride == 0)
            checkpoints_.push_back(at);
        const auto end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() : end + 1;
    }
}

std::string_view LineIndex::operator[](std::size_t i) const {
    std::size_t line = i - i % kStride, start = checkpoints_[i / kStride];
    // The cursor is used only when it lies between the checkpoint and i: for i = 35 (checkpoint
    // 32) and cursor 34, one step is walked instead of three.
    if (cursorLine_ <= i && cursorLine_ > line) {
        line = cursorLine_;
        start = cursorStart_;
    }
    for (; line < i; ++line)
        start = text_.find('\n', start) + 1;
    cursorLine_ = i;
    cursorStart_ = start;
    const auto end = text_.find('\n', start);
    if (end == std::string_view::npos)
        return text_.substr(start);
    auto result = text_.substr(start, end - start);
    if (result.ends_with('\r'))
        result.remove_suffix(1);
    return result;
}

} // namespace basepad::align
