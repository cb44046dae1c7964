#pragma once
#include "core/align/Engine.h"

namespace basepad::align {

/// Number of gap openings between aligned rows s1 and s2 over positions 1..L-1: a gap run in one row
/// counts once at its start, unless the other row's run that ended just before was longer (for s1)
/// or shorter (for s2); a gap facing a gap counts nothing.
int countGapOpenings(const Engine &engine, int s1, int s2, int L);

/// Sum-of-pairs score of the aligned rows (BLOSUM45 x 100, signs kept, minus the gap opening penalty
/// per opening), divided by 100; shown as "Alignment Score %d". Returns the score.
long long alignmentScore(Engine &engine);

} // namespace basepad::align
