#!/usr/bin/python3
"""ORFs as EMBOSS getorf finds them (Debian package emboss), in the layout of `basepad-cli orfs`,
for the golden files of the orfs tests:

    /usr/bin/python3 tools/orfs_expected.py FILE MIN_CODONS TABLE [circular] [table-starts]

Runs `getorf -find 1 -minsize 3*MIN_CODONS -table T` and converts its regions: getorf reports an
ORF from its start codon to the last base before the stop, so the stop is added back; regions
that run off an end without a stop are dropped, positions past the origin are reduced. Only tables whose sole start codon is ATG match
the ORFs counted from ATG: NCBI table 1 is getorf's table 0 (the standard code, ATG only);
tables 6, 10, 14, 15, 16, 22 (and more) have ATG alone as start and keep their number.
With `table-starts` getorf runs with the table's own number, so every start codon of the
table starts an ORF (`orfs --starts table`). Biopython reads FILE to check that the codon after
each region is a stop of the table (a codon of ambiguity letters: every reading a stop).
"""
import re
import subprocess
import sys

from Bio import SeqIO
from Bio.Data import CodonTable

path, min_codons, table = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
circular = "circular" in sys.argv[4:]
table_starts = "table-starts" in sys.argv[4:]
seq = str(next(SeqIO.parse(path, "fasta" if path.endswith(".fa") else "genbank")).seq).upper()
stops = set(CodonTable.unambiguous_dna_by_id[table].stop_codons)
L = len(seq)
emboss_table = 0 if table == 1 and not table_starts else table
cmd = ["getorf", "-sequence", path, "-find", "1", "-minsize", str(3 * min_codons), "-table", str(emboss_table),
       "-outseq", "stdout", "-auto"] + (["-circular"] if circular else [])
out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
comp = str.maketrans("ACGTRYKMSWBDHVN", "TGCAYRMKSWVHDBN")
IUPAC = {"A": "A", "C": "C", "G": "G", "T": "T", "U": "T", "R": "AG", "Y": "CT", "K": "GT", "M": "AC", "S": "CG",
         "W": "AT", "B": "CGT", "D": "AGT", "H": "ACT", "V": "ACG", "N": "ACGT"}


def is_stop(codon):
    readings = [a + b + c for a in IUPAC.get(codon[0], "") for b in IUPAC.get(codon[1], "") for c in IUPAC.get(codon[2], "")]
    return bool(readings) and all(r in stops for r in readings)


rows = []
for m in re.finditer(r"^>\S+ \[(\d+) - (\d+)\]( \(REVERSE SENSE\))?", out, re.M):
    a, b, reverse = int(m.group(1)), int(m.group(2)), bool(m.group(3))
    if reverse:
        stop = "".join(seq[(b - 2 - k) % L] for k in range(3)).translate(comp)
        to = (b - 4) % L + 1
    else:
        stop = "".join(seq[(b + k) % L] for k in range(3))
        to = (b + 2) % L + 1
    if not is_stop(stop):
        continue
    span = (b - a if not reverse else a - b) % L + 1
    rows.append(((a - 1) % L + 1, to, "-" if reverse else "+", span // 3))
# On a circle getorf also reports the shorter ORF that ends at the same stop on the first turn;
# only the longest ORF of each stop is kept.
longest = {}
for row in rows:
    key = (row[1], row[2])
    if key not in longest or row[3] > longest[key][3]:
        longest[key] = row
for a, to, strand, n in sorted(longest.values(), key=lambda r: r[0]):
    print(f"{a}\t{to}\t{strand}\t{n}")
