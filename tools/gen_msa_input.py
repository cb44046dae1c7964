#!/usr/bin/env python3
"""Writes related sequences for alignment benchmarks as FASTA: a random ancestor is mutated along a
random binary tree (substitutions plus short insertions and deletions), and the leaves are printed.

    gen_msa_input.py --kind protein|dna --count N --length L [--seed S] > out.fa
"""
import argparse
import random

PROTEIN = "ACDEFGHIKLMNPQRSTVWY"
DNA = "ACGT"


def mutate(seq, letters, rate, rng):
    out = []
    for ch in seq:
        r = rng.random()
        if r < rate * 0.06:  # deletion
            continue
        if r < rate * 0.12:  # insertion after this residue
            out.append(ch)
            out.extend(rng.choice(letters) for _ in range(rng.randint(1, 4)))
            continue
        out.append(rng.choice(letters) if rng.random() < rate else ch)
    return "".join(out)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kind", choices=["protein", "dna"], required=True)
    ap.add_argument("--count", type=int, required=True)
    ap.add_argument("--length", type=int, required=True)
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    letters = PROTEIN if args.kind == "protein" else DNA
    ancestor = "".join(rng.choice(letters) for _ in range(args.length))
    # Split lineages until there are enough leaves; each branch mutates a little.
    leaves = [ancestor]
    while len(leaves) < args.count:
        parent = leaves.pop(rng.randrange(len(leaves)))
        for _ in range(2):
            leaves.append(mutate(parent, letters, rng.uniform(0.02, 0.10), rng))
    leaves = leaves[: args.count]
    for i, seq in enumerate(leaves, 1):
        print(f">s{i}")
        for k in range(0, len(seq), 60):
            print(seq[k : k + 60])


if __name__ == "__main__":
    main()
