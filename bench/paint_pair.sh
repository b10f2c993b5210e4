#!/bin/bash
# Times the same scale_bench cases of two builds in turn, in one run, and prints each case's median
# for both and their ratio: a before-and-after of a change on the same machine at the same time.
#
#   bench/paint_pair.sh BEFORE_SCALE_BENCH AFTER_SCALE_BENCH [ROUNDS] [FILTER]
#
# ROUNDS (default 7) alternates the two programs, each round running every case once (scale_bench
# repeats a case until about a second was timed and reports the median of those). FILTER is a
# scale_bench --benchmark_filter; the default takes the paints of a chart of 1 M points with both
# axes automatic and of the date-time axis with and without labelled points.
set -euo pipefail
BEFORE=${1:?before: a scale_bench program}
AFTER=${2:?after: a scale_bench program}
ROUNDS=${3:-7}
FILTER=${4:-'^(Scale/TFastLineSeries/(FirstPaint|Repaint)/(10000|1000000)/|DateTimeAxis/.*/1000000/)'}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
for ((R = 0; R < ROUNDS; R++)); do
  for Side in before after; do
    Program=$BEFORE
    [ "$Side" = after ] && Program=$AFTER
    QT_QPA_PLATFORM=offscreen "$Program" --benchmark_filter="$FILTER" \
      --benchmark_out="$OUT/$Side-$R.json" --benchmark_out_format=json >/dev/null 2>&1
  done
done
python3 - "$OUT" "$ROUNDS" <<'EOF'
import json, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
times = {}
for side in ("before", "after"):
    for r in range(rounds):
        for b in json.load(open(f"{out}/{side}-{r}.json"))["benchmarks"]:
            if b.get("error_occurred"):
                continue
            name = b["name"].split("/iterations")[0]
            ms = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            times.setdefault(name, {}).setdefault(side, []).append(ms)
print(f"{'case':50} {'before ms':>10} {'after ms':>10} {'ratio':>7}   ({rounds} rounds, medians)")
for name, t in times.items():
    if "before" in t and "after" in t:
        b, a = statistics.median(t["before"]), statistics.median(t["after"])
        print(f"{name:50} {b:10.2f} {a:10.2f} {a / b:7.3f}")
EOF
