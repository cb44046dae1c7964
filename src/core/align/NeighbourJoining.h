#pragma once
#include <string>
#include <vector>

namespace basepad::align {

class Engine;

/// Neighbour-joining on a copy of engine.result.distances for sequences first..first+count-1 and the
/// bracketed tree text it gives (the n = 2 form without a final line break). Empty for fewer than two
/// sequences. engine.result.distances itself is left as it is.
std::string guideTreeText(const Engine &engine, int first, int count);

} // namespace basepad::align
