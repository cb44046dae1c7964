#!/usr/bin/env bash
# Reads each export golden back in Biopython's SeqIO and EMBOSS seqret (tools/export_check.py) and
# checks it holds the record it was exported from. The CLI test keeps the goldens equal to what
# `basepad-cli export` writes today.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
fx=$root/tests/fixtures/records
check() { /usr/bin/python3 "$root/tools/export_check.py" "$@"; }
check "$fx/plasmids.gb" genbank 1 "$fx/export_plasmid.gb" genbank
check "$fx/sample.embl" embl 1 "$fx/export_embl_linear.gb" genbank linear
check "$fx/three.fa" fasta 2 "$fx/export_fasta2_circular.gb" genbank circular
check "$fx/plasmids.gb" genbank 1 "$fx/export_plasmid.fa" fasta
check "$fx/protein.gp" genbank 1 "$fx/export_gp.gb" genbank
check "$fx/iupac.gb" genbank 1 "$fx/export_iupac.gb" genbank
