#include "core/documents/Features.h"

#include <algorithm>

namespace basepad {
namespace {

constexpr std::size_t kValueColumn = 21;

std::string_view trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

std::string withoutBlanks(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != ' ' && c != '\t')
            out.push_back(c);
    return out;
}

// A quoted value stays open while it holds an odd number of quotes ("" stands for one quote).
bool quoteOpen(const Qualifier &q) {
    return q.hasValue && !q.value.empty() && q.value.front() == '"' &&
           std::count(q.value.begin(), q.value.end(), '"') % 2 == 1;
}

} // namespace

std::vector<Feature> parseFeatureTable(const std::vector<std::string_view> &lines) {
    std::vector<Feature> features;
    for (std::string_view line : lines) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            continue;
        Qualifier *open = nullptr;
        if (!features.empty() && !features.back().qualifiers.empty())
            open = &features.back().qualifiers.back();
        if (open && quoteOpen(*open)) {
            open->value += '\n';
            open->value += trimmed(line);
            continue;
        }
        if (first < kValueColumn && line[first] != '/') {
            // A feature key: the type, then the start of its location.
            const auto end = std::min(line.find_first_of(" \t", first), line.size());
            Feature f;
            f.type = std::string(line.substr(first, end - first));
            f.location = withoutBlanks(line.substr(end));
            features.push_back(std::move(f));
            continue;
        }
        if (features.empty())
            continue; // a continuation line before any key belongs to nothing
        Feature &f = features.back();
        const std::string_view text = trimmed(line);
        if (text.front() == '/') {
            Qualifier q;
            const auto eq = text.find('=');
            q.key = std::string(text.substr(1, eq == std::string_view::npos ? std::string_view::npos : eq - 1));
            if (eq != std::string_view::npos) {
                q.hasValue = true;
                q.value = std::string(text.substr(eq + 1));
            }
            f.qualifiers.push_back(std::move(q));
        } else if (f.qualifiers.empty()) {
            f.location += withoutBlanks(text);
        } else {
            f.qualifiers.back().value += '\n';
            f.qualifiers.back().value += text;
        }
    }
    return features;
}

std::string qualifierText(std::string_view value) {
    if (value.size() >= 1 && value.front() == '"')
        value.remove_prefix(1);
    if (!value.empty() && value.back() == '"')
        value.remove_suffix(1);
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '"' && i + 1 < value.size() && value[i + 1] == '"')
            ++i;
        out.push_back(value[i] == '\n' ? ' ' : value[i]);
    }
    return out;
}

std::string featureLabel(const Feature &feature) {
    for (const char *key : {"label", "gene", "product", "locus_tag", "note"})
        for (const auto &q : feature.qualifiers)
            if (q.key == key)
                return q.hasValue ? qualifierText(q.value) : std::string();
    return {};
}

} // namespace basepad
