#!/usr/bin/env bash
# Runs basepad-cli align beside MAFFT and Kalign on the same generated inputs, in one go, and prints
# wall seconds, CPU seconds (user + system) and peak resident memory of each run as a Markdown table.
#   bench/compare_aligners.sh [path/to/basepad-cli] [REPEATS]
# Columns:
#   basepad        basepad-cli align, default (standard) mode
#   basepad-fast   basepad-cli align --mode fast (k-tuple distances)
#   mafft-default  mafft with no options (its default progressive strategy)
#   mafft-auto     mafft --auto (lets MAFFT pick its strategy by input size)
#   kalign         kalign with its defaults
# Inputs: protein sets of 50/100/200/400 sequences of about 350 residues, 100 × 1000 and 20 × 3000, each
# mutated from one random ancestor along a random tree (tools/gen_msa_input.py, fixed seeds). Each cell is
# the median of REPEATS runs (default 3). A last row, 1000 × 350, runs only the fast mode and the peers:
# the standard mode's all-pairs alignments take minutes there, which is what the fast mode is for. MAFFT and Kalign come from Debian's packages and are only used here.
set -euo pipefail
cd "$(dirname "$0")/.."

CLI=${1:-${BUILD_DIR:-build}/basepad-cli}
REPEATS=${2:-3}
if [[ ! -x $CLI ]]; then
    echo "basepad-cli not found at $CLI (build it first or pass its path)" >&2
    exit 1
fi

missing=()
command -v mafft >/dev/null || missing+=(mafft)
command -v kalign >/dev/null || missing+=(kalign)
[[ -x /usr/bin/time ]] || missing+=(time)
if ((${#missing[@]})); then
    echo "installing ${missing[*]} ..." >&2
    SUDO=""
    [[ $(id -u) -ne 0 ]] && SUDO=sudo
    $SUDO apt-get update -qq >/dev/null
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

inputs=(p50x350 p100x350 p200x350 p400x350 p100x1000 p20x3000 p1000x350)
gen() { python3 tools/gen_msa_input.py --kind protein --count "$2" --length "$3" --seed "$4" >"$work/$1.fa"; }
gen p50x350 50 350 11
gen p100x350 100 350 1
gen p200x350 200 350 12
gen p400x350 400 350 2
gen p100x1000 100 1000 13
gen p20x3000 20 3000 14
gen p1000x350 1000 350 15

# One run: prints "wall cpu peakMiB" (seconds, seconds, MiB), output thrown away.
measure() {
    local out
    out=$(/usr/bin/time -f '%e %U %S %M' "$@" 2>&1 >/dev/null | tail -1) || { echo "nan nan nan"; return; }
    awk '{ printf "%.2f %.2f %.1f", $1, $2 + $3, $4 / 1024 }' <<<"$out"
}

# Median over REPEATS runs, field by field.
median_of() {
    local runs=()
    for ((r = 0; r < REPEATS; r++)); do runs+=("$(measure "$@")"); done
    printf '%s\n' "${runs[@]}" | awk '
        { w[NR] = $1; c[NR] = $2; m[NR] = $3 }
        function med(a, n,   i, j, t) {
            for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
            return (n % 2) ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
        }
        END { printf "%.2f / %.2f / %.0f", med(w, NR), med(c, NR), med(m, NR) }'
}

echo "Wall s / CPU s / peak MiB, median of $REPEATS runs, $(nproc) cores"
echo
echo "| Input | basepad | basepad-fast | mafft-default | mafft-auto | kalign |"
echo "|---|---|---|---|---|---|"
for name in "${inputs[@]}"; do
    f="$work/$name.fa"
    b="—"
    [[ $name != p1000x350 ]] && b=$(median_of "$CLI" align --out "$work/$name.basepad" "$f")
    bf=$(median_of "$CLI" align --mode fast --out "$work/$name.fast" "$f")
    md=$(median_of mafft "$f")
    ma=$(median_of mafft --auto "$f")
    k=$(median_of kalign -i "$f" -o "$work/$name.kalign")
    echo "| $name | $b | $bf | $md | $ma | $k |"
done
