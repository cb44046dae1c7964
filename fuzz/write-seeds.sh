#!/usr/bin/env bash
# Writes the hand-made seed inputs of every fuzz target into its corpus folder. The seeds are small files
# in each format the readers take; scripts/fuzz.sh grows the corpora from them. Re-run after a reader
# learns a new format; the files are committed, so the replay tests need nothing from here.
set -euo pipefail
cd "$(dirname "$0")/.."

seed() { # seed FOLDER NAME TEXT (printf escapes in TEXT are expanded)
    mkdir -p "$1"
    printf -- "$3" >"$1/seed-$2"
}

# The alignment engine's loader: every format it detects, plus the native file it does not.
loader=tests/fixtures/align/fuzz-corpus
seed $loader pearson-dna '>seq1 first title\nACGTACGTAC\nGT\n>seq2\nACGTTCGTACGA\n>seq3\nAC-TTCGTAC\n'
seed $loader pearson-protein '>alpha\nMKVLAAGIVGHHW\n>beta\nMKILAAGVVGHHW\n'
seed $loader block-two-blocks 'CLUSTAL\n\nseqA    ACDE-FG 7\nseqB    ACDEKFG 7\n        ***** **\n\nseqA    HIK\nseqB    HIR\n\n'
seed $loader block-comment 'CLUSTAL\n\n!note\nA ACGT\nB AC-T\n\n'
seed $loader msf-header 'demo.msf  MSF: 10  Type: P  Check: 1234 ..\n\n Name: a  Len: 10  Check: 1  Weight: 1.00\n Name: b  Len: 10  Check: 2  Weight: 1.00\n\n//\n\na  ACDEFGHIKL\nb  ACDEF.HIKM\n\n'
seed $loader msf-protein '!!AA_MULTIPLE_ALIGNMENT 1.0\n\n Name: a  Len: 6\n Name: b  Len: 6\n\n//\n\na  MKV.LA\nb  MKVILA\n\n'
seed $loader msf-dna '!!NA_MULTIPLE_ALIGNMENT 1.0\n\n//\n\nx  ACGT~~\ny  ACGTAC\n\nx  GG\ny  GC\n\n'
seed $loader pir '>P1;a\ntitle of a\nMKVLA*\n>P1;b\ntitle of b\nMK\nILA*\n'
seed $loader embl 'ID   SEQ1 standard; DNA; 10 BP.\nDE   first\nSQ   SEQUENCE 10 BP;\n     ACGTACGTAC\n//\nID   SEQ2\nSQ   SEQUENCE 8 BP;\n     ACGTTCGT\n//\n'
seed $loader gde-protein '%%a (first)\nMKVLA\n%%b\nMKILA\n'
seed $loader gde-dna '#x\nACGTAC\n#y\nACGAAC\n"note\ntext\n'
seed $loader rsf '!!RICH_SEQUENCE 1.0\n..\n{\nname  a\ndescrip  first\nsequence\n  MKVLA\n}\n{\nname  b\nsequence\n  MKILA\n  GG\n}\n'
seed $loader native-dna 'Created by Seqlore, Date: 2026/1/2 3:04:05, 8bp DNA Sequence..\r\nACGTNacg'
seed $loader native-protein 'Created by Seqlore, Date: 2026/1/2, 3AA Protein Sequence..\r\nMKV'

# The sequence windows' reader: native files, imports with ORIGIN / "^^" / ".." markers, plain text.
documents=fuzz/corpus/documents
seed $documents native-dna 'Created by Seqlore, Date: 2026/1/2 3:04:05, 8bp DNA Sequence..\r\nACGTNacg'
seed $documents native-protein 'Created by Seqlore, Date: 2026/1/2, 3AA Protein Sequence..\r\nMKV'
seed $documents origin 'LOCUS       demo 12 bp\nFEATURES\nORIGIN\n        1 acgtacgtac gt\n//\n'
seed $documents carets 'header text ^^\nACGT ACGT\r\nNNNN\n'
seed $documents plain 'ACGTRYKM\nacgt 1234\n'
seed $documents fasta-records '>NC_1 first record\nACGTACGTNN\n>two\n\nacgt\n//\n>three\nMKVLA*\n'
seed $documents genbank-features 'LOCUS       pX 24 bp    DNA     circular SYN 01-JAN-2026\nDEFINITION  demo.\nFEATURES             Location/Qualifiers\n     CDS             join(3..8,20..24)\n                     /note="ORIGIN in a note"\n     misc_feature    complement(10..15)\n     gene            order(1..2,23..24)\nORIGIN\n        1 acgtacgtac gtacgtacgt acgt\n//\nLOCUS       P1 5 aa linear\nORIGIN\n        1 mkvl*\n//\n'
seed $documents embl 'ID   X1; SV 1; circular; genomic DNA; STD; SYN; 12 BP.\nDE   demo\nFH   Key             Location/Qualifiers\nFT   CDS             complement(2..10)\nFT                   /gene="g"\nSQ   Sequence 12 BP;\n     acgtacgtac gt                                                            12\n//\n'
seed $documents iupac-records '>amb\nACGTRYKMSWBDHVNUacgtrykmswbdhvnu\n>prot\nMKVLAAGIWEFLPQ\n'
seed $documents protein-embl 'ID   P2   standard; PRT; 6 AA.\nSQ   Sequence 6 AA;\n     MKVLEF\n//\n'
seed $documents release-header '\xef\xbb\xbfGBSYN1.SEQ          Genetic Sequence Data Bank\n\n   2 loci\n\nLOCUS       R1 4 bp DNA linear\nORIGIN\n        1 acgr\n//\n'

# Aligned files as the alignment window opens and saves them, and imported text.
aligned=fuzz/corpus/aligned_file
seed $aligned saved '\r\n> a\r\nACGT-ACG\r\n> b\r\nAC-TTACG'
seed $aligned saved-blanks '\r\n> first name\r\nMKV-LA  \r\n> second\r\nMKVILA  '
seed $aligned imported 'LOCUS x\nORIGIN\n   1 mkvla flimv\n//\n'
seed $aligned pearson '>s1\nACGT\n>s2\nACGA\n'

# A whole alignment run: small inputs of two to a few sequences.
run=fuzz/corpus/align_run
seed $run dna '>a\nACGTACGTAC\n>b\nACGTTCGTAC\n>c\nACTTCGA\n'
seed $run protein '>h1\nMVLSPADKTNVKAAW\n>h2\nMVLSGEDKSNIKAAW\n>h3\nMVHLTPEEKSAVTAL\n'
seed $run block 'CLUSTAL\n\nA ACG-T\nB ACGGT\nC AC--T\n\n'
seed $run one '>only\nMKV\n'
seed $run identical '>a\nAAAA\n>b\nAAAA\n'
seed $run fast '@\000>h1\nMVLSPADKTNVKAAW\n>h2\nMVLSGEDKSNIKAAW\n>h3\nMVHLTPEEKSAVTAL\n'
seed $run accurate '@\001>h1\nMVLSPADKTNVKAAW\n>h2\nMVLSGEDKSNIKAAW\n>h3\nMVHLTPEEKSAVTAL\n'
seed $run accurate-dna '@\001>a\nACGTACGTAC\n>b\nACGTTCGTAC\n>c\nACTTCGA\n>d\nAC\n'

# The command line: one argument per line, run in a scratch folder holding in.dna, in.pro and two
# alignment inputs (see fuzz_cli.cpp).
cli=fuzz/corpus/cli
seed $cli read 'read\nin.dna\n'
seed $cli save 'save\n--protein\nin.pro\nout.pro\n'
seed $cli reverse 'reverse\n--complement\nin.dna\n'
seed $cli translate 'translate\n--frames\n3\n--range\n4-30\nin.dna\n'
seed $cli find 'find\nGGATCC\nin.dna\n'
seed $cli orf 'orf\nin.dna\n'
seed $cli vector 'vector\n--left\nGAATTC\n--right\nAAGCTT\nin.dna\n'
seed $cli restrict 'restrict\n--range\n1-40\n--sort\ncuts\n--map\nsingle\n--translate\n1-30\nin.dna\n'
seed $cli primers 'primers\n--preset\nlow\n--set\nlength=18\n--pairs\nall\nin.dna\n'
seed $cli evaluate 'evaluate\nACGTACGTACGTACGTAC\n'
seed $cli align 'align\n--tree\nguide.tree\naln.fa\n'
seed $cli align-files 'align\n--files\n--out\nout.aln\nin.pro\nin2.pro\n'
seed $cli help '--help\n'
seed $cli command-help 'restrict\n--help\n'
seed $cli bad-integer 'translate\n--frames\n$1x\nin.dna\n'
seed $cli records 'records\nrec.gb\n'
seed $cli features 'features\n--record\n2\nrec.gb\n'
seed $cli export 'export\n--format\ngenbank\n--circular\nrec.gb\nout.gb\n'
seed $cli export-fasta 'export\n--format=fasta\n--protein\nin.pro\nout.fa\n'
seed $cli sites 'sites\n--enzymes\nEcoR I,BamH I\n--circular\nrec.gb\n'
seed $cli orfs 'orfs\n--min-length\n5\n--strand\nminus\n--table\n11\n--circular\nin.dna\n'
seed $cli translate6 'translate\n--frames\n6\n--table\n2\nin.dna\n'
seed $cli map 'map\n--features\n--orfs\n5\n--out\nmap.svg\nrec.gb\n'
seed $cli align-modes 'align\n--mode\naccurate\n--format\nclustal\n--out\nout.aln\naln.fa\n'

# Feature locations with their qualifiers (first line), over a map; the same bytes read as alignments and
# every format read back.
shapes=fuzz/corpus/shapes
seed $shapes location-join 'join(3..8,20..24)\n/label="a"\n'
seed $shapes location-complement 'complement(order(1..2,23..24))\n/note="x"\n'
seed $shapes location-origin '\x01\x01 20..5\n'
seed $shapes location-partial '<1..>30\n'
seed $shapes location-single '7\n'
seed $shapes location-between '5^6\n'
seed $shapes align-fasta '>a\nACGT-ACGT\n>b\nAC-TTACGT\n>c\nACGTTAC--\n'
seed $shapes align-clustal 'CLUSTAL\n\nseqA    ACDE-FG\nseqB    ACDEKFG\n        **** **\n'
seed $shapes align-stockholm '# STOCKHOLM 1.0\n\nalpha  MKV-LA\nbeta   MKVILA\n#=GC SS_cons ......\n\nalpha  GG\nbeta   G-\n//\n'
seed $shapes align-phylip '2 12\nfirst_one  ACGTACGT\nsecond     ACGT-CGT\n\nACGT\nAC-T\n'
seed $shapes align-phylip-relaxed '3 4\nlonger_name_here  ACGT\nb  AC-T\nc  A--T\n'
seed $shapes align-empty-rows '>a\nACGT\n>b\n----\n'
