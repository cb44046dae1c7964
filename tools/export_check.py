#!/usr/bin/python3
"""Checks that a file written by `basepad-cli export` reads back in Biopython's SeqIO (and,
when EMBOSS is installed, seqret) as the same sequence, topology, features and metadata as the
record it was exported from:

    /usr/bin/python3 tools/export_check.py ORIGINAL FORMAT [RECORD] EXPORTED genbank|fasta [circular|linear]

ORIGINAL is read with Biopython; where Biopython cannot read a malformed file, give instead a
copy mended as Basepad reads it (an unclosed quote closed before the next feature key). The
metadata compared is every annotation Biopython reads from the original (accessions, version,
keywords, organism and lineage, references, comment, molecule type, division, date), its
database links and its name; seqret's reading of the export is compared with its reading of
the original. Prints one line per check and exits 1 on a difference.
"""
import re
import subprocess
import sys
import tempfile
import warnings

from Bio import BiopythonParserWarning, SeqIO

warnings.simplefilter("ignore", BiopythonParserWarning)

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


def features(record):
    # A feature Biopython cannot place (location None), or placed past the sequence's end, is one
    # Basepad refuses and leaves out of its export.
    return [(f.type, str(f.location), f.qualifiers) for f in record.features
            if f.location is not None and f.location.end <= len(record.seq)]


def metadata(record, keys):
    def plain(key, value):
        if isinstance(value, list) and value and hasattr(value[0], "authors"):
            return [(r.authors, r.title, r.journal, r.pubmed_id, r.comment, str(r.location)) for r in value]
        # A LOCUS line holds the molecule ("DNA"), not EMBL's kind of it ("genomic DNA").
        if key == "molecule_type" and value:
            return value.split()[-1]
        return value
    return {k: plain(k, record.annotations.get(k)) for k in keys}


def seqret(path, in_fmt, out):
    subprocess.run(["seqret", "-sequence", f"{in_fmt}::{path}", "-feature", "-osformat", "genbank",
                    "-outseq", out, "-auto"], check=True)
    return next(SeqIO.parse(out, "genbank"))  # a file of several records gives them all


check("sequence", str(src.seq).upper(), str(back.seq).upper())
if out_fmt == "genbank":
    check("topology", topology or src.annotations.get("topology", "linear"), back.annotations.get("topology"))
    check("features", features(src), features(back))
    check("name", src.name, back.name)
    keys = sorted(k for k in src.annotations if k != "topology")
    check("metadata " + ",".join(keys), metadata(src, keys), metadata(back, keys))
    check("database links", src.dbxrefs, back.dbxrefs)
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
    with tempfile.NamedTemporaryFile("r", suffix=".gb") as gb, tempfile.NamedTemporaryFile("r", suffix=".gb") as ref:
        try:
            again = seqret(exported, "genbank", gb.name)
            check("seqret sequence", str(src.seq).upper(), str(again.seq).upper())
            check("seqret topology", back.annotations.get("topology"), again.annotations.get("topology"))
            check("seqret features", features(src), features(again))
            if fmt in ("genbank", "embl") and index == 0:  # seqret reads a file's first record
                first = seqret(original, fmt, ref.name)
                # seqret keeps no VERSION, lineage or references of a GenBank input (an original GenBank
                # file's neither), so those are left to the Biopython check above.
                kept = sorted(k for k in first.annotations
                              if k not in ("topology", "sequence_version", "taxonomy", "references"))
                check("seqret metadata " + ",".join(kept), metadata(first, kept), metadata(again, kept))
        except FileNotFoundError:
            print("seqret not installed")
else:
    # The title starts with the record's name: the FASTA title's first word, the LOCUS or ID name.
    check("name", src.id if fmt == "fasta" else src.name, back.id)
    # FASTA descriptions start with the name; GenBank's DEFINITION drops its final full stop.
    def rest(r):
        text = r.description
        return (text[len(r.id):] if text.startswith(r.id) else text).strip().rstrip(".")
    check("description", rest(src), rest(back))
sys.exit(1 if failed else 0)
