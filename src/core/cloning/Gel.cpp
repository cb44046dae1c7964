#include "core/cloning/Gel.h"

#include <algorithm>
#include <cmath>

namespace basepad {
namespace {

constexpr double kTop = 90, kHeight = 420, kLaneWidth = 56, kLeft = 70, kBandHeight = 4;
constexpr figures::Colour kGel{40, 40, 48, 255};
constexpr figures::Colour kBand{235, 240, 255, 255};
constexpr figures::Colour kLadderBand{190, 200, 220, 255};

struct Fit {
    double slope = 0, intercept = 0;
};

// Least squares of position against log10(size) over the ladder's nominal positions.
Fit fitted(GelLadder ladder) {
    const auto sizes = ladderBands(ladder);
    const double n = static_cast<double>(sizes.size());
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const double x = std::log10(static_cast<double>(sizes[i]));
        const double y =
            0.05 + 0.9 * (std::log10(static_cast<double>(sizes.front())) - x) /
                       (std::log10(static_cast<double>(sizes.front())) - std::log10(static_cast<double>(sizes.back())));
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    Fit f;
    f.slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    f.intercept = (sy - f.slope * sx) / n;
    return f;
}

std::string sizeText(std::size_t size) {
    if (size >= 1000 && size % 100 == 0)
        return std::to_string(size / 1000) + (size % 1000 ? "." + std::to_string(size % 1000 / 100) : "") + " kb";
    return std::to_string(size) + " bp";
}

} // namespace

std::vector<std::size_t> ladderBands(GelLadder ladder) {
    if (ladder == GelLadder::HundredBp)
        return {1500, 1200, 1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    return {10000, 8000, 6000, 5000, 4000, 3000, 2500, 2000, 1500, 1000, 750, 500, 250};
}

double migration(std::size_t size, GelLadder ladder) {
    const Fit f = fitted(ladder);
    const double y = f.intercept + f.slope * std::log10(static_cast<double>(std::max<std::size_t>(size, 1)));
    return std::clamp(y, 0.01, 0.99);
}

figures::Figure gelFigure(const std::vector<GelLane> &lanes, GelLadder ladder) {
    using namespace figures;
    Figure fig;
    fig.width = kLeft + kLaneWidth * static_cast<double>(lanes.size() + 1) + 80; // room for the last slanted label
    fig.height = kTop + kHeight + 20;
    fig.shapes.push_back(
        Rect{kLeft, kTop, kLaneWidth * static_cast<double>(lanes.size() + 1), kHeight, kGel, std::nullopt});
    auto band = [&](std::size_t lane, std::size_t size, Colour colour) {
        const double y = kTop + kHeight * migration(size, ladder);
        const double x = kLeft + kLaneWidth * static_cast<double>(lane) + 8;
        fig.shapes.push_back(Rect{x, y - kBandHeight / 2, kLaneWidth - 16, kBandHeight, colour, std::nullopt});
        return y;
    };
    fig.shapes.push_back(Text{{kLeft + kLaneWidth / 2, kTop - 10}, "M", 11, kBlack, TextAnchor::Middle, true, 0});
    for (std::size_t size : ladderBands(ladder)) {
        const double y = band(0, size, kLadderBand);
        fig.shapes.push_back(Text{{kLeft - 6, y + 3}, sizeText(size), 9, kBlack, TextAnchor::End, false, 0});
    }
    for (std::size_t i = 0; i < lanes.size(); ++i) {
        fig.shapes.push_back(Text{{kLeft + kLaneWidth * (static_cast<double>(i) + 1.5), kTop - 10},
                                  lanes[i].label,
                                  10,
                                  kBlack,
                                  TextAnchor::Start,
                                  false,
                                  -45});
        for (std::size_t size : lanes[i].bands)
            band(i + 1, size, kBand);
    }
    return fig;
}

} // namespace basepad
