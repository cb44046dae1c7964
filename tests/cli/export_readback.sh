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
# Real-shaped records: across the origin (circular, and refused on a linear record), an unclosed quote
# (read against a copy with the quote closed where Basepad ends it), metadata-rich GenBank and EMBL,
# the record with bases of a file whose other records have none.
check "$fx/origin.gb" genbank 1 "$fx/export_origin.gb" genbank
check "$fx/origin.gb" genbank 2 "$fx/export_origin2.gb" genbank
check "$fx/unclosed_mended.gb" genbank 1 "$fx/export_unclosed.gb" genbank
check "$fx/metadata.gb" genbank 1 "$fx/export_metadata.gb" genbank
check "$fx/metadata.embl" embl 1 "$fx/export_metadata_embl.gb" genbank
check "$fx/nosequence.gb" genbank 3 "$fx/export_nosequence3.gb" genbank
check "$fx/metadata.gb" genbank 1 "$fx/export_metadata.fa" fasta
check "$fx/protein.gp" genbank 1 "$fx/export_gp.gb" genbank
check "$fx/iupac.gb" genbank 1 "$fx/export_iupac.gb" genbank
