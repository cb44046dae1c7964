#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/print/PrintLayout.h"

namespace basepad {

/// Spacer lines above each ruler: after the site search, after mapping all sites, after
/// mapping single or selected sites.
inline constexpr int kSearchLayoutMode = 2;
inline constexpr int kAllSitesLayoutMode = 8;
inline constexpr int kChosenSitesLayoutMode = 6;

inline constexpr std::size_t kMapBlockBases = 100;
inline constexpr std::size_t kMapLineWidth = 110; ///< spacer and closing lines

/// One row of the enzyme list: name, site, and (once searched) the occurrences behind
/// the cuts and cut-positions columns.
struct EnzymeRow {
    std::string name;
    std::string site;
    std::vector<std::size_t> positions; ///< 1-based, ascending
    bool searched = false;              ///< columns 3 and 4 are filled

    std::string cutsText() const;      ///< "" before the search, else the count
    std::string positionsText() const; ///< "12,345," or ""
};

/// The bare map of s with n spacer lines per block: blocks of 100 bases (n spacer lines of
/// 110 blanks, the ruler, the bases with two blanks and the last position), then a closing
/// line of 110 blanks.
std::vector<std::string> bareMap(std::string_view s, int n);

/// Ticks each position on its block's ruler and writes name in the lowest spacer line whose
/// 8 columns from the position are blank; a position with no such line keeps its tick only.
void markSites(std::vector<std::string> &lines, int n, std::string_view name, const std::vector<std::size_t> &positions);

/// Writes the one-letter translation of s's codons at q-1..q+1 for q = start+1, start+4, ...
/// while q < end, under the middle base in the line below its block's sequence line. Codons
/// not wholly inside s, and lines that do not exist, are skipped; the letters are those of
/// the translation commands' codon table.
void addTranslation(std::vector<std::string> &lines, std::string_view s, int n, long long start, long long end);

/// The map lines joined with eol between them (Save as uses CR LF).
std::string joinMapLines(const std::vector<std::string> &lines, std::string_view eol);

/// Printer layout of the map: job "REMap", 300 dpi, print area left 100, top 100,
/// right 2320, bottom 2980; fixed-pitch lines, long lines wrapped, pages as they fill.
PrintJob mapPrintJob(const std::vector<std::string> &lines);

/// The model behind a restriction map window: the enzyme list, the map sequence, the layout
/// mode and the map text.
class RestrictionMap {
public:
    RestrictionMap(); ///< the 59 table rows, name and site only; empty sequence and map

    /// Stores the upper-cased text as the map sequence, fills every row, sets mode 2 and lays
    /// out the bare map.
    void siteSearch(std::string_view text);

    const std::vector<EnzymeRow> &rows() const { return rows_; }
    const std::string &sequence() const { return sequence_; }
    int layoutMode() const { return mode_; }
    const std::vector<std::string> &lines() const { return lines_; }
    /// Replaces the map text, as when the user edits it in the window.
    void setLines(std::vector<std::string> lines) { lines_ = std::move(lines); }

    void sortByCuts(); ///< ascending by cut count, stable; 100 and more follow 99
    void sortByName(); ///< case-insensitive byte order: blank < digits < letters

    void mapAllSites();
    void mapSingleSites();
    /// selected[i] tells whether row i (current order) is selected. With none selected nothing
    /// changes and false is returned.
    bool mapSelectedSites(const std::vector<bool> &selected);

    void addTranslation(long long start, long long end);

    std::string mapText(std::string_view eol) const { return joinMapLines(lines_, eol); }

private:
    void redraw(int mode, const std::vector<bool> &marked);

    std::vector<EnzymeRow> rows_;
    std::string sequence_;
    int mode_ = kSearchLayoutMode;
    std::vector<std::string> lines_;
};

} // namespace basepad
