#include "core/align/LineIndex.h"

#include <algorithm>
#include <limits>

namespace basepad::align {

namespace {
template <typename Offset>
void fillStarts(std::string_view text, std::size_t count, std::vector<Offset> &starts) {
    starts.reserve(count + 1);
    for (std::size_t at = 0; at < text.size();) {
        starts.push_back(static_cast<Offset>(at));
        const auto end = text.find('\n', at);
        at = end == std::string_view::npos ? text.size() + 1 : end + 1;
    }
    starts.push_back(static_cast<Offset>(text.empty() || text.back() == '\n' ? text.size() : text.size() + 1));
}
} // namespace

LineIndex::LineIndex(std::string_view text) : text_(text) {
    count_ = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n')
        ++count_;
    if (text.size() < std::numeric_limits<std::uint32_t>::max())
        fillStarts(text, count_, narrow_);
    else
        fillStarts(text, count_, wide_);
}

std::string_view LineIndex::operator[](std::size_t i) const {
    const std::size_t begin = start(i), end = start(i + 1) - 1; // end: the LF, or the text's end
    auto line = text_.substr(begin, end - begin);
    if (end < text_.size() && line.ends_with('\r'))
        line.remove_suffix(1);
    return line;
}

} // namespace basepad::align
