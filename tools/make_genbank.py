#!/usr/bin/env python3
"""Writes a synthetic GenBank report of a given length (default 5,000,000 bases) for benchmarks and screenshots.

usage: make_genbank.py OUT [LENGTH] [SEED] [GENES]

GENES, when given, spreads that many labelled genes with their CDSs over both strands (a genome's
feature table) instead of the default few unlabelled genes.
"""
import random
import sys


def main() -> None:
    out = sys.argv[1]
    length = int(sys.argv[2]) if len(sys.argv) > 2 else 5_000_000
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    seq = "".join(rng.choice("acgt") for _ in range(length))
    with open(out, "w", newline="\n") as f:
        f.write(f"LOCUS       SYNTH{length:<12d}    {length} bp    DNA     circular BCT 12-DEC-2026\n")
        f.write("DEFINITION  Synthetic bacterial chromosome, complete genome.\n")
        f.write("ACCESSION   SYNTH0001\nFEATURES             Location/Qualifiers\n")
        f.write(f"     source          1..{length}\n")
        genes = int(sys.argv[4]) if len(sys.argv) > 4 else 0
        if genes > 0:
            step = max(1, length // genes)
            for g in range(genes):
                start = 1 + g * step
                end = min(length, start + min(step, 1500) - 100)
                if end <= start:
                    continue
                where = f"{start}..{end}" if g % 2 == 0 else f"complement({start}..{end})"
                f.write(f"     gene            {where}\n                     /gene=\"g{g + 1}\"\n")
                f.write(f"     CDS             {where}\n                     /gene=\"g{g + 1}\"\n"
                        f"                     /product=\"protein {g + 1}\"\n")
        else:
            for g in range(1, min(length, 2000), 97):
                f.write(f"     gene            {g * 100}..{g * 100 + 899}\n")
        f.write("ORIGIN\n")
        for i in range(0, length, 60):
            chunk = seq[i:i + 60]
            blocks = " ".join(chunk[j:j + 10] for j in range(0, len(chunk), 10))
            f.write(f"{i + 1:>9d} {blocks}\n")
        f.write("//\n")


if __name__ == "__main__":
    main()
