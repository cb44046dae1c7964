#!/usr/bin/env bash
# Accuracy and time of basepad-cli align (standard and accurate modes) beside the peer aligners on the
# reference sets in ../shared/data/msa-bench, as one Markdown table per set and overall.
#   bench/msa_accuracy.sh [path/to/basepad-cli] [--peers] [--only REGEX] [SET...]
# --peers adds mafft (default strategy and --localpair --maxiterate 1000), kalign and muscle -super5
# where installed (Debian packages; reference tools for this benchmark only). Per-case results go to
# msa-accuracy.tsv in the current folder; bench/msa_accuracy.py --from-tsv merges saved runs.
# The machine is shared: the aligners run one at a time under nice.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
CLI=${BASEPAD_CLI:-$here/../build/basepad-cli}
if [[ $# -gt 0 && $1 != -* && -x $1 ]]; then
    CLI=$1
    shift
fi
peers=0
args=()
while [[ $# -gt 0 ]]; do
    case $1 in
    --peers) peers=1 ;;
    *) args+=("$1") ;;
    esac
    shift
done
if [[ ! -x $CLI ]]; then
    echo "basepad-cli not found at $CLI (build it first or pass its path)" >&2
    exit 1
fi
CLI=$(cd "$(dirname "$CLI")" && pwd)/$(basename "$CLI")

aligners=(-a "standard: $CLI align --out {out} {in}"
          -a "accurate: $CLI align --mode accurate --out {out} {in}")
if ((peers)); then
    command -v mafft >/dev/null && aligners+=(-a "mafft: mafft --quiet --thread 1 {in} > {out}"
                                              -a "mafft-linsi: mafft --quiet --thread 1 --localpair --maxiterate 1000 {in} > {out}")
    command -v kalign >/dev/null && aligners+=(-a "kalign: kalign -i {in} -o {out}")
    command -v muscle >/dev/null && aligners+=(-a "muscle-super5: muscle -super5 {in} -output {out}")
fi
exec nice -n 10 python3 "$here/msa_accuracy.py" --tsv msa-accuracy.tsv "${aligners[@]}" ${args[@]+"${args[@]}"}
