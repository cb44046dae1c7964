#include "core/cloning/Pcr.h"

#include <cmath>
#include <cstdint>

#include "core/restriction/Iupac.h"
#include "core/util/Ascii.h"

namespace basepad {
namespace {

// Starts in [0, limit) where the pattern's masks admit every base of the text's.
void scan(const std::vector<std::uint8_t> &text, const std::vector<std::uint8_t> &pattern, std::size_t limit,
          std::size_t primer, bool topStrand, std::vector<PrimerSite> &sites) {
    const std::size_t n = pattern.size();
    if (n == 0 || n > text.size())
        return;
    for (std::size_t s = 0; s < limit && s + n <= text.size(); ++s) {
        std::size_t j = 0;
        while (j < n && text[s + j] != 0 && (text[s + j] & ~pattern[j]) == 0)
            ++j;
        if (j == n)
            sites.push_back({primer, topStrand, s});
    }
}

std::vector<std::uint8_t> masksOf(std::string_view letters) {
    std::vector<std::uint8_t> m;
    m.reserve(letters.size());
    for (char c : letters)
        m.push_back(iupacMask(c));
    return m;
}

} // namespace

double productTm(std::string_view product) {
    if (product.empty())
        return 0;
    std::size_t gc = 0;
    for (char c : product)
        gc += asciiUpper(c) == 'G' || asciiUpper(c) == 'C';
    const double length = static_cast<double>(product.size());
    return 81.5 + 16.6 * std::log10(0.05) + 0.41 * (100.0 * static_cast<double>(gc) / length) - 600.0 / length;
}

PcrResult pcrProducts(std::string_view templateSequence, std::string_view forward, std::string_view reverse,
                      const PcrOptions &options) {
    PcrResult result;
    const std::string_view primers[2] = {forward, reverse};
    for (std::size_t p = 0; p < 2; ++p)
        for (std::size_t i = 0; i < primers[p].size(); ++i)
            if (iupacMask(primers[p][i]) == 0) {
                result.status = PcrStatus::InvalidPrimer;
                result.badPrimer = p;
                result.badLetter = primers[p][i];
                result.badPosition = i + 1;
                return result;
            }
    const std::size_t L = templateSequence.size();
    const std::size_t n = options.minAnneal;
    if (L == 0 || n == 0)
        return result;
    // A circular template is read with its start repeated after its end.
    std::vector<std::uint8_t> text = masksOf(templateSequence);
    for (std::size_t i = 0; options.circular && i + 1 < n; ++i)
        text.push_back(text[i % L]);
    for (std::size_t p = 0; p < 2; ++p) {
        if (primers[p].size() < n)
            continue;
        const std::string_view stretch = primers[p].substr(primers[p].size() - n);
        scan(text, masksOf(stretch), L, p, true, result.sites);
        scan(text, masksOf(iupacReverseComplement(stretch)), L, p, false, result.sites);
    }
    // The bases before the last minAnneal anneal too while they go on matching: the annealed
    // stretch's outer end is where the product's template part begins.
    const auto admits = [](char primerLetter, char templateLetter) {
        const std::uint8_t t = iupacMask(templateLetter);
        return t != 0 && (t & ~iupacMask(primerLetter)) == 0;
    };
    for (auto &site : result.sites) {
        const std::string_view primer = primers[site.primer];
        site.annealed = n;
        while (site.annealed < primer.size() && site.annealed < L) {
            const std::size_t extra = site.annealed - n + 1;
            if (!options.circular && (site.topStrand ? site.stretch < extra : site.stretch + n - 1 + extra >= L))
                break;
            const std::size_t at =
                site.topStrand ? (site.stretch + L - extra % L) % L : (site.stretch + n - 1 + extra) % L;
            const char letter = primer[primer.size() - 1 - site.annealed];
            const char base =
                site.topStrand ? templateSequence[at] : iupacReverseComplement(templateSequence.substr(at, 1))[0];
            if (!admits(letter, base))
                break;
            ++site.annealed;
        }
    }
    for (const auto &left : result.sites) {
        if (!left.topStrand)
            continue;
        for (const auto &right : result.sites) {
            if (right.topStrand)
                continue;
            std::size_t core = 0;
            if (right.stretch >= left.stretch)
                core = right.stretch - left.stretch + n;
            else if (options.circular)
                core = right.stretch + L - left.stretch + n;
            const std::size_t span = core + (left.annealed - n) + (right.annealed - n);
            if (core == 0 || span > L)
                continue;
            const std::size_t start = (left.stretch + L - (left.annealed - n)) % L;
            PcrProduct product;
            const std::string_view leftPrimer = primers[left.primer], rightPrimer = primers[right.primer];
            product.leftPrimer = left.primer;
            product.leftTail = leftPrimer.size() - left.annealed;
            product.rightTail = rightPrimer.size() - right.annealed;
            product.templateLength = span;
            product.from = start + 1;
            product.to = (start + span - 1) % L + 1;
            product.sequence = asciiUpper(leftPrimer.substr(0, product.leftTail));
            for (std::size_t i = 0; i < span; ++i)
                product.sequence.push_back(asciiUpper(templateSequence[(start + i) % L]));
            product.sequence += iupacReverseComplement(rightPrimer.substr(0, product.rightTail));
            product.tm = productTm(product.sequence);
            result.products.push_back(std::move(product));
        }
    }
    return result;
}

std::string pcrRefusal(const PcrResult &result) {
    if (result.status == PcrStatus::InvalidPrimer)
        return std::string("Invalid primer letter ") + result.badLetter + " at " + std::to_string(result.badPosition);
    std::size_t count[2] = {0, 0};
    for (const auto &s : result.sites)
        ++count[s.primer];
    const char *names[2] = {"forward", "reverse"};
    if (count[0] == 0 && count[1] == 0)
        return "No product: neither primer anneals";
    for (std::size_t p = 0; p < 2; ++p)
        if (count[p] == 0)
            return std::string("No product: the ") + names[p] + " primer does not anneal";
    for (std::size_t p = 0; p < 2; ++p)
        if (count[p] > 1)
            return std::string("Not specific: the ") + names[p] + " primer anneals at " + std::to_string(count[p]) +
                   " places";
    if (result.products.empty())
        return "No product: the primers do not face each other";
    return {};
}

} // namespace basepad
