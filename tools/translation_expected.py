#!/usr/bin/python3
"""Translations of every codon written with the nucleotide ambiguity letters, as Biopython
translates them (Debian package python3-biopython), for the golden file of the translation tests:

    /usr/bin/python3 tools/translation_expected.py > tests/fixtures/tools/ambiguous_codons.bio

One line per genetic code: NUMBER<TAB>LETTERS, a letter for each codon over ACGTRYKMSWBDHV
(first base slowest), '*' for a stop, X where the readings differ. N is left out: the windows
translate a codon holding N to X whatever its readings. Biopython writes B, Z or J where the readings
are D/N, E/Q or I/L; the windows write X there (their Z is the stop).
"""
from Bio.Seq import Seq

LETTERS = "ACGTRYKMSWBDHV"
for table in (1, 2, 11):
    out = ""
    for a in LETTERS:
        for b in LETTERS:
            for c in LETTERS:
                try:
                    out += str(Seq(a + b + c).translate(table=table))
                except Exception:  # a codon Biopython cannot resolve is not determined
                    out += "X"
    print(f"{table}\t{out}")
