#!/usr/bin/env bash
# Times basepad-cli align beside mafft and kalign on the same generated inputs and prints the ratios.
#   bench/compare_aligners.sh [path/to/basepad-cli]
# Inputs: 100 and 400 protein sequences of about 350 residues, 50 DNA sequences of about 1500 bases,
# each mutated from one random ancestor along a random tree (tools/gen_msa_input.py, fixed seeds).
set -euo pipefail
cd "$(dirname "$0")/.."

CLI=${1:-${BUILD_DIR:-build}/basepad-cli}
if [[ ! -x $CLI ]]; then
    echo "basepad-cli not found at $CLI (build it first or pass its path)" >&2
    exit 1
fi

missing=()
command -v mafft >/dev/null || missing+=(mafft)
command -v kalign >/dev/null || missing+=(kalign)
if ((${#missing[@]})); then
    echo "installing ${missing[*]} ..." >&2
    if [[ $(id -u) -eq 0 ]]; then
        apt-get update -qq >/dev/null && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    else
        sudo apt-get update -qq >/dev/null && sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 tools/gen_msa_input.py --kind protein --count 100 --length 350 --seed 1 >"$work/prot100.fa"
python3 tools/gen_msa_input.py --kind protein --count 400 --length 350 --seed 2 >"$work/prot400.fa"
python3 tools/gen_msa_input.py --kind dna --count 50 --length 1500 --seed 3 >"$work/dna50.fa"

# Wall seconds of one command, its output thrown away.
seconds() {
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; echo "nan"; return; }
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", b - a }'
}

printf '%-10s %10s %10s %10s %14s %14s\n' input basepad mafft kalign basepad/mafft basepad/kalign
for name in prot100 prot400 dna50; do
    f="$work/$name.fa"
    b=$(seconds "$CLI" align --out "$work/$name.basepad" "$f")
    m=$(seconds mafft --auto --thread -1 "$f")
    k=$(seconds kalign -i "$f" -o "$work/$name.kalign")
    printf '%-10s %10.2f %10.2f %10.2f %14.1f %14.1f\n' "$name" "$b" "$m" "$k" \
        "$(awk -v x="$b" -v y="$m" 'BEGIN { print (y > 0 ? x / y : 0) }')" \
        "$(awk -v x="$b" -v y="$k" 'BEGIN { print (y > 0 ? x / y : 0) }')"
done
