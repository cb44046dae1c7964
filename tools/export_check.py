#!/usr/bin/python3
"""Checks that a file written by `basepad-cli export` reads back in Biopython's SeqIO (and,
when EMBOSS is installed, seqret) as the same sequence, topology and features as the record it
was exported from:

    /usr/bin/python3 tools/export_check.py ORIGINAL FORMAT [RECORD] EXPORTED genbank|fasta [circular|linear]

Prints one line per check and exits 1 on a difference.
"""
import re
import subprocess
import sys
import tempfile

from Bio import SeqIO

original, fmt, index, exported, out_fmt = sys.argv[1], sys.argv[2], int(sys.argv[3]) - 1, sys.argv[4], sys.argv[5]
topology = sys.argv[6] if len(sys.argv) > 6 else None
src = list(SeqIO.parse(original, fmt))[index]
back = SeqIO.read(exported, out_fmt)
failed = False


def check(what, a, b):
    global failed
    same = a == b
    failed |= not same
    print(f"{'same' if same else 'DIFFERENT'}\t{what}" + ("" if same else f"\t{a!r} != {b!r}"))


check("sequence", str(src.seq).upper().replace("Z", "*") if False else str(src.seq).upper(), str(back.seq).upper())
if out_fmt == "genbank":
    check("topology", topology or src.annotations.get("topology", "linear"), back.annotations.get("topology"))
    check("features", [(f.type, str(f.location), f.qualifiers) for f in src.features],
          [(f.type, str(f.location), f.qualifiers) for f in back.features])
    # EMBOSS seqret reads the file and writes it back out with its features. It writes no GenBank
    # features for a protein: a protein is written as Swiss-Prot, whose FT lines give the spans.
    protein = back.annotations.get("molecule_type") == "protein"
    if protein:
        try:
            swiss = subprocess.run(["seqret", "-sequence", f"genbank::{exported}", "-sprotein", "-feature",
                                    "-osformat", "swiss", "-outseq", "stdout", "-auto"],
                                   check=True, capture_output=True, text=True).stdout
            seq = "".join(re.findall(r"^     (.*)$", swiss, re.M)).replace(" ", "")
            check("seqret sequence", str(src.seq).upper(), seq.upper())
            check("seqret feature spans", [(int(f.location.start), int(f.location.end)) for f in src.features],
                  [(int(a) - 1, int(b)) for a, b in re.findall(r"^FT   \S+\s+(\d+)\s+(\d+)", swiss, re.M)])
        except FileNotFoundError:
            print("seqret not installed")
        sys.exit(1 if failed else 0)
    with tempfile.NamedTemporaryFile("r", suffix=".gb") as gb:
        try:
            subprocess.run(["seqret", "-sequence", f"genbank::{exported}", "-feature", "-osformat", "genbank",
                            "-outseq", gb.name, "-auto"], check=True)
            again = SeqIO.read(gb.name, "genbank")
            check("seqret sequence", str(src.seq).upper(), str(again.seq).upper())
            check("seqret topology", back.annotations.get("topology"), again.annotations.get("topology"))
            check("seqret features", [(f.type, str(f.location), f.qualifiers) for f in src.features],
                  [(f.type, str(f.location), f.qualifiers) for f in again.features])
        except FileNotFoundError:
            print("seqret not installed")
else:
    check("name", src.id, back.id)
    # FASTA descriptions start with the name; GenBank's DEFINITION drops its final full stop.
    def rest(r):
        text = r.description
        return (text[len(r.id):] if text.startswith(r.id) else text).strip().rstrip(".")
    check("description", rest(src), rest(back))
sys.exit(1 if failed else 0)
