#!/usr/bin/env python3
"""Writes the synthetic GenBank records behind the README's map pictures into a folder.

usage: make_map_examples.py OUTDIR

pvec-mcs.gb     4 kb cloning vector: a multiple cloning site of packed six-base sites, a promoter, a
                marker gene with its CDS, an origin
pspan-9k.gb     9 kb plasmid whose origin element runs across base 1
pcrowd-6k.gb    6 kb plasmid with 30 features of many types, several overlapping
genome-150k.gb  150 kb circular genome with 120 genes and their CDSs on both strands
"""
import random
import sys


def genbank(path, name, seq, features, definition):
    with open(path, "w", newline="\n") as f:
        f.write(f"LOCUS       {name:<16s}{len(seq):>12d} bp    DNA     circular SYN 13-DEC-2026\n")
        f.write(f"DEFINITION  {definition}\n")
        f.write("FEATURES             Location/Qualifiers\n")
        f.write(f"     source          1..{len(seq)}\n")
        for key, where, quals in features:
            f.write(f"     {key:<16s}{where}\n")
            for q, v in quals:
                f.write(f"                     /{q}=\"{v}\"\n")
        f.write("ORIGIN\n")
        for i in range(0, len(seq), 60):
            chunk = seq[i:i + 60]
            f.write(f"{i + 1:>9d} " + " ".join(chunk[j:j + 10] for j in range(0, len(chunk), 10)) + "\n")
        f.write("//\n")


def dna(rng, n):
    # No accidental six-base palindromes of the cloning site's enzymes: a random text is rewritten there.
    return "".join(rng.choice("acgt") for _ in range(n))


def main():
    out = sys.argv[1]
    rng = random.Random(7)

    seq = list(dna(rng, 4000))
    mcs = "aagcttgcatgcctgcaggtcgactctagaggatccccgggtaccgagctcgaattcact"
    seq[396:396 + len(mcs)] = mcs
    genbank(f"{out}/pvec-mcs.gb", "pVEC-MCS", "".join(seq), [
        ("promoter", "280..310", [("label", "Plac")]),
        ("misc_feature", "397..456", [("label", "MCS")]),
        ("CDS", "complement(240..700)", [("label", "lacZ-alpha")]),
        ("rep_origin", "1450..2038", [("label", "ori"), ("note", "high-copy-number origin of replication")]),
        ("gene", "complement(2210..3070)", [("gene", "bla")]),
        ("CDS", "complement(2210..3070)", [("gene", "bla"), ("product", "beta-lactamase")]),
        ("promoter", "complement(3071..3175)", [("label", "bla promoter")]),
    ], "Synthetic cloning vector with a multiple cloning site.")

    genbank(f"{out}/pspan-9k.gb", "pSPAN-9K", dna(rng, 9000), [
        ("rep_origin", "join(8650..9000,1..240)", [("label", "oriV")]),
        ("CDS", "600..1800", [("gene", "repA"), ("product", "replication protein")]),
        ("gene", "600..1800", [("gene", "repA")]),
        ("CDS", "complement(2300..3100)", [("gene", "kanR"), ("product", "aminoglycoside phosphotransferase")]),
        ("promoter", "complement(3101..3180)", [("label", "kan promoter")]),
        ("CDS", "4000..6200", [("locus_tag", "PS_0004"), ("product", "conjugal transfer protein")]),
        ("terminator", "6260..6310", [("label", "T1")]),
        ("misc_feature", "7000..7400", [("note", "unlabelled stretch")]),
    ], "Synthetic plasmid with an origin element across base 1.")

    kinds = ["CDS", "promoter", "terminator", "misc_feature", "primer_bind", "protein_bind", "RBS", "enhancer"]
    feats = []
    for i in range(30):
        start = 1 + (i * 199) % 5800
        end = min(6000, start + 60 + (i * 97) % 700)
        where = f"{start}..{end}" if i % 3 else f"complement({start}..{end})"
        feats.append((kinds[i % len(kinds)], where, [("label", f"f{i + 1}-{kinds[i % len(kinds)].lower()}")]))
    genbank(f"{out}/pcrowd-6k.gb", "pCROWD-6K", dna(rng, 6000), feats, "Synthetic plasmid with 30 features.")

    feats = []
    for i in range(120):
        start = 1 + i * 1240 + rng.randrange(200)
        end = start + 400 + rng.randrange(800)
        where = f"{start}..{end}" if rng.random() < 0.5 else f"complement({start}..{end})"
        name = f"syn{i + 1:03d}"
        feats.append(("gene", where, [("gene", name)]))
        feats.append(("CDS", where, [("gene", name), ("product", "hypothetical protein")]))
    genbank(f"{out}/genome-150k.gb", "SYNGENOME", dna(rng, 150000), feats,
            "Synthetic circular genome, 120 genes.")


if __name__ == "__main__":
    main()
