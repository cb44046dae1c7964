#!/usr/bin/env python3
"""SP and TC of a test alignment against a reference alignment.

    msa_score.py TEST REF        prints "SP=0.812 TC=0.450 columns=N pairs=M"

SP is the fraction of the reference's residue pairs (in its scored columns) that the test puts in one
column too; TC the fraction of scored reference columns with at least two residues whose residues all
land in one test column. Scored columns: the "coreblock" column score of a BAliBASE XML reference (value
1), the columns holding upper-case letters where the reference mixes cases (lower case and "." mark the
unscored regions), otherwise every column. Rows are matched by name, case-insensitively, also in
Basepad's shortened form (first word, at most 30 characters); test rows the reference lacks are ignored,
reference rows the test lacks count as never aligned.

Reads aligned FASTA, MSF, BAliBASE XML and Basepad's aligned-sequence file ("> NAME" records).
"""
import re
import sys


def short_name(name):
    name = name.strip().split()[0] if name.strip() else ""
    name = re.sub(r"[;,():]", "_", name)
    return name[:30].lower()


def read_xml(text):
    rows = []
    for m in re.finditer(r"<sequence[^>]*>.*?<seq-name>(.*?)</seq-name>.*?<seq-data>(.*?)</seq-data>", text, re.S):
        rows.append((m.group(1).strip(), re.sub(r"\s", "", m.group(2))))
    core = None
    for m in re.finditer(r"<column-score>.*?<colsco-name>(.*?)</colsco-name>.*?<colsco-data>(.*?)</colsco-data>",
                         text, re.S):
        if m.group(1).strip() == "coreblock":
            core = [int(v) == 1 for v in m.group(2).split()]
    return rows, core


def read_msf(text):
    body = text.split("//", 1)[1]
    rows, order = {}, []
    for line in body.splitlines():
        parts = line.split()
        if len(parts) < 2:
            continue
        name = parts[0]
        if name not in rows:
            # a ruler line of numbers is not a row
            if all(p.isdigit() for p in parts):
                continue
            rows[name] = ""
            order.append(name)
        rows[name] += "".join(parts[1:])
    return [(n, rows[n]) for n in order]


def read_records(text):
    rows, name, buf = [], None, []
    for line in text.replace("\r", "").split("\n"):
        if line.startswith(">"):
            if name is not None:
                rows.append((name, "".join(buf)))
            name, buf = line[1:].strip(), []
        elif name is not None:
            buf.append(line.strip().replace(" ", ""))
    if name is not None:
        rows.append((name, "".join(buf)))
    return rows


def read_alignment(path):
    with open(path, encoding="latin-1") as f:
        text = f.read()
    if "<macsim>" in text:
        return read_xml(text)
    if re.search(r"^\s*(!!AA_MULTIPLE_ALIGNMENT|PileUp|.*MSF:)", text, re.M) and "//" in text:
        return read_msf(text), None
    return read_records(text), None


def residue_columns(row):
    """Column index of each residue of an aligned row."""
    return [c for c, ch in enumerate(row) if ch.isalpha()]


def score(test_path, ref_path):
    ref_rows, core = read_alignment(ref_path)
    test_rows, _ = read_alignment(test_path)
    width = max(len(r) for _, r in ref_rows)
    if core is None:
        has_lower = any(ch.islower() or ch == "." for _, r in ref_rows for ch in r)
        has_upper = any(ch.isupper() for _, r in ref_rows for ch in r)
        if has_lower and has_upper:
            core = [any(len(r) > c and r[c].isupper() for _, r in ref_rows) for c in range(width)]
        else:
            core = [True] * width

    test_by_name = {}
    for name, row in test_rows:
        test_by_name.setdefault(name.strip().lower(), row)
        test_by_name.setdefault(short_name(name), row)

    # For every reference row: the test column of each of its residues (None when the test lacks the row).
    test_cols = []
    for name, row in ref_rows:
        trow = test_by_name.get(name.strip().lower()) or test_by_name.get(short_name(name))
        if trow is None:
            test_cols.append(None)
            continue
        cols = residue_columns(trow)
        if len(cols) != sum(ch.isalpha() for ch in row):
            sys.exit(f"msa_score: row {name} has {len(cols)} residues in the test, "
                     f"{sum(ch.isalpha() for ch in row)} in the reference")
        test_cols.append(cols)

    # Walk the reference columns; for each residue its index in its row.
    counters = [0] * len(ref_rows)
    pairs = hits = columns = full = 0
    for c in range(width):
        members = []
        for k, (_, row) in enumerate(ref_rows):
            if c < len(row) and row[c].isalpha():
                members.append((k, counters[k]))
                counters[k] += 1
        if not (c < len(core) and core[c]) or len(members) < 2:
            continue
        columns += 1
        landed = [test_cols[k][i] if test_cols[k] is not None else None for k, i in members]
        for a in range(len(landed)):
            for b in range(a + 1, len(landed)):
                pairs += 1
                if landed[a] is not None and landed[a] == landed[b]:
                    hits += 1
        if landed[0] is not None and all(x == landed[0] for x in landed):
            full += 1
    sp = hits / pairs if pairs else 0.0
    tc = full / columns if columns else 0.0
    return sp, tc, columns, pairs


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sp, tc, columns, pairs = score(sys.argv[1], sys.argv[2])
    print(f"SP={sp:.4f} TC={tc:.4f} columns={columns} pairs={pairs}")


if __name__ == "__main__":
    main()
