#pragma once
#include <random>
#include <string>

/// A random DNA sequence of the given length, the same for the same seed, for the benchmarks.
inline std::string randomDna(std::size_t length, unsigned seed = 42) {
    std::mt19937 rng(seed);
    std::string s(length, 'A');
    for (char &c : s)
        c = "ACGT"[rng() % 4];
    return s;
}
