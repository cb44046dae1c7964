#include "core/documents/Features.h"

#include <algorithm>

namespace basepad {
namespace {

constexpr std::size_t kKeyColumn = 5;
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

bool oddQuotes(std::string_view s) { return std::count(s.begin(), s.end(), '"') % 2 == 1; }

} // namespace

bool quoteUnclosed(const Qualifier &q) {
    return q.hasValue && !q.value.empty() && q.value.front() == '"' && oddQuotes(q.value);
}

std::vector<Feature> parseFeatureTable(const std::vector<std::string_view> &lines) {
    std::vector<Feature> features;
    // Whether the last qualifier's quoted value is still open, kept line by line so that a value
    // wrapped over many lines is read in one pass.
    bool quoteOpen = false;
    for (std::string_view line : lines) {
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos)
            continue;
        if (quoteOpen) {
            // A quote never closed ends at the next feature key (column 6), so the features after
            // it are kept; the value stays unclosed, which featureNote reports.
            if (first != kKeyColumn || line[first] == '/') {
                Qualifier &q = features.back().qualifiers.back();
                const std::string_view text = trimmed(line);
                q.value += '\n';
                q.value += text;
                if (oddQuotes(text))
                    quoteOpen = false;
                continue;
            }
            quoteOpen = false;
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
            quoteOpen = quoteUnclosed(q);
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
