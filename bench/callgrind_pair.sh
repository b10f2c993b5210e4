#!/bin/bash
# Counts the instructions of each paint of one scale_bench case in two builds under callgrind:
# a before-and-after that the machine's load does not move (paint_pair.sh times the same paints).
#
#   bench/callgrind_pair.sh BEFORE_SCALE_BENCH AFTER_SCALE_BENCH CASE
#
# CASE is a scale_bench name without its suffixes, e.g. DateTimeAxis/Labelled/Repaint/100000 (the
# 1 M cases take a minute or two each, marks on 100 k points some four minutes). Each paint (the
# chart's Draw) is counted on its own; both builds paint the same sequence (a setup's paint where
# the case has one, then the timed one, run after run, as many runs as the time allowed), so the
# paints are compared in their order and summed over those both made. Needs valgrind (Debian).
set -euo pipefail
BEFORE=${1:?before: a scale_bench program}
AFTER=${2:?after: a scale_bench program}
CASE=${3:?case: a scale_bench name, e.g. DateTimeAxis/Labelled/Repaint/100000}
command -v valgrind >/dev/null || { echo "valgrind missing: apt-get install -y valgrind" >&2; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
for Side in before after; do
  Program=$BEFORE
  [ "$Side" = after ] && Program=$AFTER
  mkdir "$OUT/$Side"
  # A part is written as each Draw starts and as the canvas' scene ends after it: a part that the
  # scene's end wrote holds one paint.
  QT_QPA_PLATFORM=offscreen valgrind --tool=callgrind --callgrind-out-file="$OUT/$Side/cg.out" \
    --dump-before='zel::TCustomZelPanel::Draw(*' --dump-before='zel::TCanvas::EndScene(*' \
    "$Program" --benchmark_filter="^$CASE/" >"$OUT/$Side/log" 2>&1 ||
    { tail -5 "$OUT/$Side/log" >&2; exit 1; }
done
python3 - "$OUT" "$CASE" <<'EOF_PY'
import glob, re, sys
out, case = sys.argv[1], sys.argv[2]


def paints(side):
    """The instructions of each paint, in order."""
    counts = []
    for path in glob.glob(f"{out}/{side}/cg.out*"):
        m = re.search(r"\.(\d+)$", path)
        text = open(path).read()
        total = re.search(r"^summary: (\d+)", text, re.M)
        if m and total and re.search(r"^desc: Trigger: --dump-before=zel::TCanvas::EndScene", text, re.M):
            counts.append((int(m.group(1)), int(total.group(1))))
    return [c for _, c in sorted(counts)]


b, a = paints("before"), paints("after")
if not b or not a:
    sys.exit(f"{case}: no paint counted (a wrong name?)")
n = min(len(b), len(a))
print(f"{case}: instructions per paint (callgrind), in order")
print("  before: " + " ".join(f"{c:,}" for c in b))
print("  after:  " + " ".join(f"{c:,}" for c in a))
print(f"  {n} paints each: before {sum(b[:n]):,}, after {sum(a[:n]):,}, ratio {sum(a[:n]) / sum(b[:n]):.4f}")
EOF_PY
