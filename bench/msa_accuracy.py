#!/usr/bin/env python3
"""Runs aligners over the reference sets and prints mean SP / TC, wall and CPU time and peak memory per set.

    bench/msa_accuracy.py [--data DIR] [--only REGEX] [--tsv FILE] [--from-tsv FILE]... [-a NAME:COMMAND]... [SET...]

COMMAND is a shell command with {in} (unaligned FASTA) and {out} (the alignment to write). SET is a
folder of DIR: balibase3, balifam100, homstrad, rna-rfam (default: all four). Without -a it runs
basepad-cli (build/basepad-cli, or $BASEPAD_CLI) in the standard and accurate modes. Scores come from
bench/msa_score.py. Cases: X.tfa + X.xml (BAliBASE), in/X + ref/X, X.raw.fa + X.ref.fa. Per-case
results go to --tsv; --from-tsv merges saved runs into one table instead of running.
"""
import argparse
import os
import re
import resource
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import msa_score  # noqa: E402


def find_cases(data, sets):
    cases = []
    for s in sets:
        root = os.path.join(data, s)
        for dirpath, _, files in sorted(os.walk(root)):
            label = os.path.basename(dirpath) if os.path.basename(dirpath).startswith("RV") else s
            for f in sorted(files):
                p = os.path.join(dirpath, f)
                if f.endswith(".tfa") and os.path.exists(p[:-4] + ".xml"):
                    cases.append((label, f[:-4], p, p[:-4] + ".xml"))
                elif f.endswith(".raw.fa"):
                    cases.append((label, f[:-7], p, p[:-7] + ".ref.fa"))
                elif os.path.basename(dirpath) == "in" and os.path.exists(os.path.join(dirpath, "..", "ref", f)):
                    cases.append((label, f, p, os.path.normpath(os.path.join(dirpath, "..", "ref", f))))
    return cases


def run_one(command, timeout):
    """Wall seconds, CPU seconds and peak resident MiB of one shell command (None on failure)."""
    start = time.monotonic()
    proc = subprocess.Popen(command, shell=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        proc.wait(timeout)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        return None
    wall = time.monotonic() - start
    return wall, proc.returncode


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--data", default=os.path.join(HERE, "..", "..", "shared", "data", "msa-bench"))
    ap.add_argument("--only", default=None)
    ap.add_argument("--tsv", default=None)
    ap.add_argument("--from-tsv", action="append", default=[])
    ap.add_argument("--timeout", type=float, default=300)
    ap.add_argument("--work", default=None, help="keep the alignments in this folder")
    ap.add_argument("-a", dest="aligners", action="append", default=[])
    ap.add_argument("sets", nargs="*", default=["balibase3", "balifam100", "homstrad", "rna-rfam"])
    args = ap.parse_args()

    rows = []  # (set, case, aligner, wall, cpu, peak MiB, sp, tc)
    if args.from_tsv:
        for path in args.from_tsv:
            with open(path) as f:
                for line in f:
                    p = line.rstrip("\n").split("\t")
                    if p[0] == "set":
                        continue
                    rows.append((p[0], p[1], p[2], *map(float, p[3:8])))
    else:
        cli = os.environ.get("BASEPAD_CLI", os.path.join(HERE, "..", "build", "basepad-cli"))
        aligners = []
        for option in args.aligners:
            name, cmd = option.split(":", 1)
            aligners.append((name, cmd.strip()))
        if not aligners:
            aligners = [("standard", f"{cli} align --out {{out}} {{in}}"),
                        ("accurate", f"{cli} align --mode accurate --out {{out}} {{in}}")]
        work = args.work or os.path.join("/tmp", f"msa-accuracy-{os.getpid()}")
        os.makedirs(work, exist_ok=True)
        cases = find_cases(os.path.abspath(args.data), args.sets)
        if args.only:
            cases = [c for c in cases if re.search(args.only, c[0] + "/" + c[1])]
        tsv = open(args.tsv, "w") if args.tsv else None
        if tsv:
            print("set\tcase\taligner\twall\tcpu\tpeak_mib\tsp\ttc", file=tsv, flush=True)
        for label, case, inp, ref in cases:
            for name, cmd in aligners:
                out = os.path.join(work, f"{label}.{case}.{name}.aln")
                if os.path.exists(out):
                    os.remove(out)
                # CPU time and peak memory: measured by GNU time when it is there (peak: the largest
                # process of the run).
                peak_file = out + ".time"
                full = cmd.format(**{"in": inp, "out": out})
                if os.path.exists("/usr/bin/time"):
                    full = f"/usr/bin/time -o {peak_file} -f '%U %S %M' sh -c '{full}'"
                result = run_one(full, args.timeout)
                sp = tc = 0.0
                wall, cpu, peak = args.timeout, args.timeout, 0.0
                if result is not None and result[1] == 0 and os.path.exists(out):
                    wall = result[0]
                    try:
                        sp, tc, _, _ = msa_score.score(out, ref)
                    except SystemExit as e:
                        print(f"{label}/{case} {name}: {e}", file=sys.stderr)
                    try:
                        with open(peak_file) as f:
                            user, system, kib = f.read().split()[-3:]
                            cpu, peak = float(user) + float(system), int(kib) / 1024.0
                    except (OSError, ValueError, IndexError):
                        pass
                print(f"{label}/{case} {name}: {wall:.2f}s cpu {cpu:.2f}s SP={sp:.3f} TC={tc:.3f}", file=sys.stderr,
                      flush=True)
                rows.append((label, case, name, wall, cpu, peak, sp, tc))
                if tsv:
                    print(f"{label}\t{case}\t{name}\t{wall:.3f}\t{cpu:.3f}\t{peak:.1f}\t{sp:.4f}\t{tc:.4f}", file=tsv,
                          flush=True)

    # Means per set and overall.
    names = list(dict.fromkeys(r[2] for r in rows))
    sets = list(dict.fromkeys(r[0] for r in rows))
    print("| set | aligner | cases | mean SP | mean TC | wall s | cpu s | peak MiB (max) |")
    print("|---|---|---:|---:|---:|---:|---:|---:|")
    for s in sets + ["ALL"]:
        for name in names:
            sel = [r for r in rows if r[2] == name and (s == "ALL" or r[0] == s)]
            if not sel:
                continue
            k = len(sel)
            print(f"| {s} | {name} | {k} | {sum(r[6] for r in sel) / k:.3f} | {sum(r[7] for r in sel) / k:.3f} "
                  f"| {sum(r[3] for r in sel):.1f} | {sum(r[4] for r in sel):.1f} | {max(r[5] for r in sel):.1f} |")


if __name__ == "__main__":
    main()
