// Placeholders for the stages of an alignment run that are not built yet; each goes when its unit
// (Pairalign, Trees/Calctree, Malign) defines the member function. They report failure.
#include "align/Interface.h"

namespace basepad::align {

int Engine::pairwiseDistances(int, int, int, int) { return 0; } // stage not built yet

int Engine::buildGuideTree(std::ostream &, int, int) { return 0; } // stage not built yet

int Engine::progressiveAlign(const std::string &) { return 0; } // stage not built yet

} // namespace basepad::align
