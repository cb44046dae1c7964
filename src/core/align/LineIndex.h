#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace basepad::align {

/// The lines of a text held elsewhere. Only the start of every 16th line is kept, and the line last
/// asked for, so that a file of short lines costs little beyond its own size: a line is found by
/// walking on from the nearer of the two, which is one step when lines are read in order, as the
/// readers mostly do. Lines end at LF; a CR before the LF is not part of the line; a last line
/// without LF counts, an empty text has no line. Not for use by two threads at once.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);

    std::size_t size() const { return count_; }
    std::string_view operator[](std::size_t i) const;

private:
    static constexpr std::size_t kStride = 16;

    std::string_view text_;
    std::size_t count_ = 0;
    std::vector<std::uint64_t> checkpoints_; // start of lines 0, 16, 32, ...
    mutable std::size_t cursorLine_ = 0, cursorStart_ = 0;
};

} // namespace basepad::align
