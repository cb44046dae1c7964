#!/usr/bin/python3
"""Cut positions and fragment lengths of the built-in enzymes as Biopython's Bio.Restriction
finds them (Debian package python3-biopython), for the golden files of the sites tests.

    /usr/bin/python3 tools/sites_expected.py FILE FORMAT linear|circular [RECORD]

One line per enzyme that cuts, in table order: NAME<TAB>CUTS<TAB>FRAGMENTS, both lists
comma-separated; CUTS ascending (Enzyme.search), FRAGMENTS the lengths of Enzyme.catalyse
in its order (a circular digest starts with the piece across the origin).
"""
import pathlib
import re
import sys

from Bio import Restriction, SeqIO

ROOT = pathlib.Path(__file__).resolve().parent.parent
path, fmt, topology = sys.argv[1:4]
index = int(sys.argv[4]) - 1 if len(sys.argv) > 4 else 0
record = list(SeqIO.parse(path, fmt))[index]
seq = record.seq.upper()
linear = topology == "linear"
rows = re.findall(r'\{"([^"]+)", "([^"]*)", (true|false)', (ROOT / "src/core/restriction/CutOffsets.inc").read_text())
for name, published, known in rows:
    if known != "true":
        continue
    enzyme = getattr(Restriction, published)
    cuts = sorted(set(enzyme.search(seq, linear=linear)))
    if not cuts:
        continue
    pieces = [len(f) for f in enzyme.catalyse(seq, linear=linear)]
    # Biopython's circular digest can miscount a cut that wraps round the origin; never write such a golden.
    if sum(pieces) != len(seq):
        sys.exit(f"{name}: fragments {pieces} do not add up to {len(seq)}; work this case out by hand")
    print(f"{name}\t{','.join(map(str, cuts))}\t{','.join(map(str, pieces))}")
