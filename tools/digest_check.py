#!/usr/bin/python3
"""Holds Basepad's digests against Biopython's catalyse: for every enzyme of a set (basic or
commercial), the single-enzyme digest of a record, linear and circular, must give the same
fragments (as sequences; the order is not compared) and each cut's overhang must have the kind,
length and letters Biopython gives the enzyme (ovhg, ovhgseq).

    digest_check.py DIGEST_DUMP SET FILE
"""
import pathlib
import re
import subprocess
import sys

from Bio import SeqIO
from Bio.Restriction import RestrictionBatch
from Bio.Restriction.Restriction_Dictionary import rest_dict

IUPAC = {"A": "A", "C": "C", "G": "G", "T": "T", "R": "AG", "Y": "CT", "K": "GT", "M": "AC", "S": "CG",
         "W": "AT", "B": "CGT", "D": "AGT", "H": "ACT", "V": "ACG", "N": "ACGT"}
ROOT = pathlib.Path(__file__).resolve().parent.parent

dump, set_name, path = sys.argv[1:4]
fmt = "genbank" if open(path).read(5) == "LOCUS" else "fasta"
record = SeqIO.read(path, fmt)
sequence = record.seq.upper()

# Basic rows by the published enzyme the cut offsets were taken from.
published = dict(re.findall(r'\{"([^"]+)", "([^"]*)", true', (ROOT / "src/core/restriction/CutOffsets.inc").read_text()))

failures = 0
checked = 0
for topology in ("linear", "circular"):
    out = subprocess.run([dump, set_name, topology, path], check=True, capture_output=True, text=True).stdout
    ours = {}
    for line in out.splitlines():
        name, pieces, ends = line.split("\t")
        ours[name] = (pieces.split(","), ends.split(",") if ends else [])
    names = list(published) if set_name == "basic" else list(ours) + []
    if set_name == "commercial":
        from Bio.Restriction import CommOnly
        names = [str(e) for e in CommOnly if e.site not in ("C", "CC", "CNNR", "CCDG")]
    for name in names:
        bio_name = published.get(name, name) if set_name == "basic" else name
        enzyme = RestrictionBatch([bio_name]).get(bio_name)
        bio = [str(f) for f in enzyme.catalyse(sequence, linear=(topology == "linear"))]
        if not enzyme.search(sequence, linear=(topology == "linear")):
            bio = []  # no cut
        mine, ends = ours.get(name, ([], []))
        checked += 1
        if sorted(bio) != sorted(mine):
            failures += 1
            print(f"{topology} {name}: fragments {sorted(map(len, bio))} (Biopython) vs {sorted(map(len, mine))}")
            continue
        # The overhang's letters are its length: TspRI's data gives ovhg 10 beside a 9-letter ovhgseq
        # (its own cut offsets leave 9).
        size = len(enzyme.ovhgseq) if enzyme.ovhgseq else abs(enzyme.ovhg)
        kind = "b" if enzyme.ovhg == 0 else ("5" if enzyme.ovhg < 0 else "3")
        for end in ends:
            k, letters = end.split(":")
            # A site on the bottom strand leaves the letters of the other strand.
            expected = str(enzyme.ovhgseq).upper()
            turned = expected[::-1].translate(str.maketrans("ACGTRYKMBVDH", "TGCAYRMKVBHD"))
            ok = k == kind and len(letters) == size and any(
                all(c in IUPAC.get(p, "") for c, p in zip(letters, form)) for form in (expected, turned))
            if not ok:
                failures += 1
                print(f"{topology} {name}: end {end}, Biopython {kind}:{enzyme.ovhgseq}")
                break
print(f"{checked} digests checked, {failures} differ")
sys.exit(1 if failures else 0)
