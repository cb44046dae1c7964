"""Expected outputs of `basepad-cli records` and `features`, computed with Biopython's SeqIO.

Used once to write the golden files under tests/fixtures/records/; run with the system Python
that has Biopython (Debian: python3-biopython):
    python3 tools/records_expected.py genbank plasmids.gb records > records_gb.out
    python3 tools/records_expected.py genbank plasmids.gb features [N] > features_gb.out
"""
import sys
from Bio import SeqIO
from Bio.SeqIO.InsdcIO import _insdc_location_string
fmt, path = sys.argv[1], sys.argv[2]
mode = sys.argv[3]
recs = list(SeqIO.parse(path, fmt))
if mode == 'records':
    for i, r in enumerate(recs, 1):
        # Records keep every letter of their sequence: bases with the ambiguity letters, or residues.
        print(f"{i}\t{r.name if fmt!='fasta' else r.id}\t{len(r.seq)}\t{r.annotations.get('topology','linear')}")
else:
    r = recs[int(sys.argv[4]) - 1 if len(sys.argv) > 4 else 0]
    for f in r.features:
        label = ''
        for k in ('label', 'gene', 'product', 'locus_tag', 'note'):
            if k in f.qualifiers:
                label = f.qualifiers[k][0]
                break
        print(f"{f.type}\t{_insdc_location_string(f.location, len(r))}\t{label}")
