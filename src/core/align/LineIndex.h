#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace basepad::align {

/// The lines of a text held elsewhere, kept as their start offsets: 4 bytes a line (8 for a text of
/// 4 GiB or more) instead of a view or a string per line, so that a file of short lines does not cost
/// many times its size. Lines end at LF; a CR before the LF is not part of the line; a last line
/// without LF counts, an empty text has no line.
class LineIndex {
public:
    explicit LineIndex(std::string_view text);

    std::size_t size() const { return count_; }
    std::string_view operator[](std::size_t i) const;

private:
    std::size_t start(std::size_t i) const { return wide_.empty() ? narrow_[i] : wide_[i]; }

    std::string_view text_;
    std::size_t count_ = 0;
    // Start of each line and, last, one past the end of the last line's LF (or of the text plus one
    // when the text does not end in LF).
    std::vector<std::uint32_t> narrow_;
    std::vector<std::uint64_t> wide_;
};

} // namespace basepad::align
