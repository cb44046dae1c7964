// Feature locations, the figures drawn from what was read, and the alignment formats read back. The
// input's first line is a feature location (and its qualifiers follow on the next lines); the map of a
// sequence made from the input is drawn with those features, on a circle or a line by the second byte.
// The whole input is then loaded as an alignment, drawn, and every format the window writes is read
// back: each must reopen with as many rows, of the same texts, as were written.
#include "FuzzSupport.h"

#include <vector>

#include "core/align/ExchangeFormats.h"
#include "core/alignment/AlignedFile.h"
#include "core/alignment/AlignmentFormats.h"
#include "core/figures/AlignmentFigure.h"
#include "core/figures/FigureFile.h"
#include "core/figures/MapFigure.h"

namespace {

using namespace basepad;

void mapOfFeatures(std::string_view bytes) {
    const auto lineEnd = bytes.find('\n');
    std::vector<std::string> owned;
    owned.push_back("     misc_feature    " + std::string(bytes.substr(0, lineEnd)));
    if (lineEnd != std::string_view::npos) {
        std::string_view rest = bytes.substr(lineEnd + 1);
        for (int n = 0; n < 8 && !rest.empty(); ++n) {
            const auto end = rest.find('\n');
            owned.push_back("                     " + std::string(rest.substr(0, end)));
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    std::vector<std::string_view> lines(owned.begin(), owned.end());
    std::string sequence;
    for (std::size_t i = 0; i < std::min<std::size_t>(bytes.size() * 3 + 1, 3000); ++i)
        sequence += "ACGT"[(i + (i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0)) % 4];
    figures::MapSubject subject{sequence, bytes.size() > 1 && (bytes[1] & 1) != 0, parseFeatureTable(lines)};
    figures::MapOptions options;
    options.orfMinCodons = 10;
    const figures::MapFigure map = figures::buildMapFigure(subject, options);
    for (const auto &hit : map.hits)
        fuzz::check(hit.from <= hit.to);
    fuzz::check(!figures::encodeFigure(map.figure, figures::FigureFormat::Svg).empty());
}

void alignmentReadBack(std::string_view bytes) {
    fuzz::SilentMessages messages;
    align::Engine engine(messages);
    engine.init();
    const auto pearson = align::exchangeFormatAsPearson(bytes);
    if (engine.loadSequences(pearson ? std::string_view(*pearson) : bytes, false).count < 1)
        return;
    const AlignedRows rows = rowsInIndexOrder(engine);
    fuzz::check(
        !figures::encodeFigure(figures::alignmentFigure(rows.names, rows.texts), figures::FigureFormat::Svg).empty());
    for (const AlignmentFormat format : kAlignmentFormats) {
        if (format == AlignmentFormat::aligned || !formatHoldsRows(rows, format))
            continue;
        const std::string text = alignmentText(rows, format);
        const auto again = align::exchangeFormatAsPearson(text);
        align::Engine reader(messages);
        reader.init();
        const int count = reader.loadSequences(again ? std::string_view(*again) : std::string_view(text), false).count;
        // Rows that the loader took once it takes again, with the same residues in the same columns.
        fuzz::check(count == static_cast<int>(rows.names.size()));
        const AlignedRows back = rowsInIndexOrder(reader);
        for (std::size_t i = 0; i < back.texts.size(); ++i) {
            std::string want = rows.texts[i];
            for (char &c : want)
                c = c == ' ' ? '-' : c;
            want.resize(back.texts[i].size(), '-');
            fuzz::check(back.texts[i] == want);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes = basepad::fuzz::bytesOf(data, size);
    if (size > 4096)
        return 0; // the figures grow with the input; small inputs find the same faults faster
    mapOfFeatures(bytes);
    alignmentReadBack(bytes);
    return 0;
}
