#!/usr/bin/env python3
"""Runs the alignment on many generated inputs with two builds (and several thread counts and vector
widths of the newer one) and checks that the aligned-sequence file, the guide-tree file, the status
text and the exit code are byte for byte the same as the older build's with one thread:

    compare_align.py --before OLD/align_runner --after NEW/align_runner [--cases 300] [--seed 1] [--no-large]

align_runner is built with the tests (tests/tools/align_runner.cpp). Inputs: protein and DNA, 2-40
related sequences of 1-3000 residues (most short, a few long), some with gap characters, read as one
file or one file per sequence (--files), in the standard and the fast mode. Prints one line per
difference and a closing count; exits 1 on any difference.
"""
import argparse
import math
import os
import random
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def generate(rng, kind, count, length, seed):
    text = subprocess.run(
        [sys.executable, os.path.join(HERE, "gen_msa_input.py"), "--kind", kind, "--count", str(count),
         "--length", str(length), "--seed", str(seed)],
        check=True, capture_output=True, text=True).stdout
    records, name = [], None
    for line in text.splitlines():
        if line.startswith(">"):
            name = line[1:]
            records.append([name, ""])
        else:
            records[-1][1] += line
    return records


def add_gaps(rng, records):
    for rec in records:
        seq = list(rec[1])
        for _ in range(rng.randint(1, 4)):
            at = rng.randint(0, len(seq))
            seq[at:at] = "-" * rng.randint(1, 6)
        rec[1] = "".join(seq)


def write_fasta(path, records):
    with open(path, "w") as f:
        for name, seq in records:
            f.write(f">{name}\n")
            for k in range(0, len(seq), 60):
                f.write(seq[k:k + 60] + "\n")
            if not seq:
                f.write("\n")


def cases(rng, total, large):
    # A few fixed large shapes, then random ones: lengths log-uniform, counts shrunk so that no case
    # costs much more than 40 x 800.
    fixed = [("protein", 20, 3000), ("dna", 2, 3000), ("protein", 40, 600), ("dna", 12, 2000)] if large else []
    for c in fixed[:total]:
        yield c
    for _ in range(total - len(fixed)):
        kind = rng.choice(["protein", "dna"])
        length = max(1, int(math.exp(rng.uniform(0, math.log(3000)))))
        count = rng.randint(2, 40)
        while count > 2 and count * count * length * length > (40 * 800) ** 2:
            count -= 1
        yield kind, count, length


def run(runner, settings, args, folder):
    out, tree = os.path.join(folder, "out.aln"), os.path.join(folder, "out.tree")
    for p in (out, tree):
        if os.path.exists(p):
            os.remove(p)
    proc = subprocess.run([runner] + settings + ["--out", out, "--tree", tree] + args, capture_output=True,
                          cwd=folder)
    result = [proc.returncode, proc.stderr]
    for p in (out, tree):
        result.append(open(p, "rb").read() if os.path.exists(p) else None)
    return result


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--before", required=True)
    ap.add_argument("--after", required=True)
    ap.add_argument("--cases", type=int, default=300)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--no-large", action="store_true", help="leave out the four fixed large inputs")
    opts = ap.parse_args()
    opts.before, opts.after = os.path.abspath(opts.before), os.path.abspath(opts.after)
    rng = random.Random(opts.seed)
    configs = [
        ("before, 1 thread", opts.before, ["--threads", "1"]),
        ("after, 1 thread", opts.after, ["--threads", "1"]),
        ("after, 2 threads", opts.after, ["--threads", "2"]),
        ("after, 2 threads, 8 lanes", opts.after, ["--threads", "2", "--vector-width", "8"]),
        ("after, 1 thread, no vectors", opts.after, ["--threads", "1", "--vector-width", "0"]),
    ]
    same = differ = 0
    with tempfile.TemporaryDirectory() as folder:
        for n, (kind, count, length) in enumerate(cases(rng, opts.cases, not opts.no_large)):
            records = generate(rng, kind, count, length, opts.seed * 100000 + n)
            if rng.random() < 0.3:
                add_gaps(rng, records)
            args = []
            if rng.random() < 0.2:
                args.append("--files")
                for i, rec in enumerate(records):
                    path = os.path.join(folder, f"seq{i + 1}.fa")
                    write_fasta(path, [rec])
                    args.append(path)
            else:
                path = os.path.join(folder, "in.fa")
                write_fasta(path, records)
                args.append(path)
            if rng.random() < 0.2:
                args[:0] = ["--mode", "fast"]
            label = " ".join([f"case {n}: {kind} {count} x {length}"] + [a for a in args if not a.startswith("/")])
            reference = run(configs[0][1], configs[0][2], args, folder)
            ok = True
            for name, runner, settings in configs[1:]:
                got = run(runner, settings, args, folder)
                for part, a, b in zip(("exit code", "status text", "alignment", "tree"), reference, got):
                    if a != b:
                        print(f"{label}: {part} differs ({name})", flush=True)
                        ok = False
            if ok:
                same += 1
            else:
                differ += 1
    print(f"{same} passed, {differ} failed")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
