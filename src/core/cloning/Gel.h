#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/figures/Figure.h"

namespace basepad {

/// One lane of a virtual gel: the sizes of its bands (a digest's fragments or a product set).
struct GelLane {
    std::string label;
    std::vector<std::size_t> bands;
};

enum class GelLadder { OneKb, HundredBp };

/// The band sizes of a ladder, largest first.
std::vector<std::size_t> ladderBands(GelLadder ladder);

/// Where a band of the given size runs, from 0 (the wells) to 1 (the far end): log-linear in the
/// size, fitted (least squares) to the ladder laid from 0.05 (largest band) to 0.95 (smallest).
/// Sizes beyond the ladder are extrapolated and held inside the gel.
double migration(std::size_t size, GelLadder ladder);

/// The gel as a figure: the ladder in the first lane with its sizes written beside it, then the
/// lanes with their labels above them.
figures::Figure gelFigure(const std::vector<GelLane> &lanes, GelLadder ladder);

} // namespace basepad
