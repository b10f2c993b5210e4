#!/bin/bash
# Times the same scale_bench cases of two builds in turn, in one run, and prints each case's median
# for both and their ratio: a before-and-after of a change on the same machine at the same time.
#
#   bench/paint_pair.sh BEFORE_SCALE_BENCH AFTER_SCALE_BENCH [ROUNDS] [FILTER]
#
# ROUNDS (default 7) alternates the two programs, each round running every case once (scale_bench
# repeats a case until about a second was timed and reports the median of those); every other
# round runs the after program first. "ratio" divides the medians; "paired" is the median of the
# rounds' own ratios (after / before in the same round), steadier when the load changes between
# rounds, and "middle half" the range of the middle half of them: the noise a ratio is read against. FILTER is a
# scale_bench --benchmark_filter; the default takes the paints of a chart of 1 M points with both
# axes automatic and of the date-time axis with and without labelled points.
#
# MATPLOTLIB=REGEX adds matplotlib's counterparts to each round (bench/scale_matplotlib.py
# --only=REGEX, python3-matplotlib from Debian) and prints them beside the cases they answer: the
# fast line's paints beside a line's first draw and redraw, the date-time axis beside a line on a
# date axis, marks beside a text at every point. LABEL_CASES=1 takes, in place of FILTER and
# MATPLOTLIB, the paints the axis labels weigh on: 1 M points with automatic axes, the date-time
# axis with labelled points at 1 M, marks on 100 k points (a run of 7 rounds takes about 15 min).
# The load average (1 minute) is read before every program and printed with the figures.
set -euo pipefail
BEFORE=${1:?before: a scale_bench program}
AFTER=${2:?after: a scale_bench program}
ROUNDS=${3:-7}
FILTER=${4:-'^(Scale/TFastLineSeries/(FirstPaint|Repaint)/(10000|1000000)/|DateTimeAxis/.*/1000000/)'}
MATPLOTLIB=${MATPLOTLIB:-}
if [ "${LABEL_CASES:-0}" = 1 ]; then
  FILTER='^(Scale/TFastLineSeries/((FirstPaint|Repaint)/1000000|Marks(Auto|Plain)/100000)/|DateTimeAxis/Labelled/.*/1000000/)'
  MATPLOTLIB='^(line/(first|redraw)/1000000|dates/.*/1000000|texts/first/100000)$'
fi
PYTHON=${PYTHON:-/usr/bin/python3}
MPL_SCRIPT="$(cd "$(dirname "$0")" && pwd)/scale_matplotlib.py"
if [ -n "$MATPLOTLIB" ]; then
  "$PYTHON" -c 'import matplotlib' 2>/dev/null ||
    { echo "matplotlib missing: apt-get install -y python3-matplotlib" >&2; exit 1; }
fi
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
for ((R = 0; R < ROUNDS; R++)); do
  Sides="before after"
  ((R % 2)) && Sides="after before"
  for Side in $Sides; do
    Program=$BEFORE
    [ "$Side" = after ] && Program=$AFTER
    cut -d' ' -f1 /proc/loadavg >>"$OUT/load"
    QT_QPA_PLATFORM=offscreen "$Program" --benchmark_filter="$FILTER" \
      --benchmark_out="$OUT/$Side-$R.json" --benchmark_out_format=json >/dev/null 2>&1
  done
  if [ -n "$MATPLOTLIB" ]; then
    cut -d' ' -f1 /proc/loadavg >>"$OUT/load"
    "$PYTHON" "$MPL_SCRIPT" --only="$MATPLOTLIB" "$OUT/matplotlib-$R.json" 2>/dev/null
  fi
done
python3 - "$OUT" "$ROUNDS" <<'EOF_PY'
import json, os, re, statistics, sys
out, rounds = sys.argv[1], int(sys.argv[2])
times = {}
for side in ("before", "after"):
    for r in range(rounds):
        for b in json.load(open(f"{out}/{side}-{r}.json"))["benchmarks"]:
            if b.get("error_occurred"):
                continue
            name = b["name"].split("/iterations")[0]
            ms = b["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
            times.setdefault(name, {}).setdefault(side, {})[r] = ms
mpl = {}
for r in range(rounds):
    path = f"{out}/matplotlib-{r}.json"
    if os.path.exists(path):
        for k, v in json.load(open(path)).items():
            if isinstance(v, float) and not k.endswith(":cpu"):
                mpl.setdefault(k, []).append(v * 1e3)


def counterpart(name):
    """matplotlib's work that answers a scale_bench case, or None."""
    for pattern, key in ((r"Scale/TFastLineSeries/FirstPaint/(\d+)", "line/first/{}"),
                         (r"Scale/TFastLineSeries/Repaint/(\d+)", "line/redraw/{}"),
                         (r"DateTimeAxis/\w+/Paint/(\d+)", "dates/first/{}"),
                         (r"DateTimeAxis/\w+/Repaint/(\d+)", "dates/redraw/{}"),
                         (r"Scale/\w+/Marks\w*/(\d+)", "texts/first/{}")):
        m = re.fullmatch(pattern, name)
        if m:
            return key.format(m.group(1))
    return None


loads = [float(x) for x in open(f"{out}/load").read().split()]
print(f"{rounds} rounds, medians; load average (1 min) {statistics.median(loads):.1f} "
      f"(from {min(loads):.1f} to {max(loads):.1f}) on {os.cpu_count()} cpus")
head = f"{'case':46} {'before ms':>10} {'after ms':>10} {'ratio':>7} {'paired':>7} {'middle half':>13} {'runs':>5}"
if mpl:
    head += f" {'matplotlib ms':>14} {'after/mpl':>9} {'runs':>5}  matplotlib's work"
print(head)
for name, t in times.items():
    if "before" in t and "after" in t:
        b, a = statistics.median(t["before"].values()), statistics.median(t["after"].values())
        ratios = sorted(t["after"][r] / t["before"][r] for r in t["after"] if r in t["before"])
        quarter = len(ratios) // 4
        middle = f"{ratios[quarter]:.3f}-{ratios[len(ratios) - 1 - quarter]:.3f}"
        line = f"{name:46} {b:10.2f} {a:10.2f} {a / b:7.3f} {statistics.median(ratios):7.3f} {middle:>13} {min(len(t['before']), len(t['after'])):5d}"
        key = counterpart(name)
        if mpl and key in mpl:
            m = statistics.median(mpl[key])
            line += f" {m:14.1f} {a / m:9.3f} {len(mpl[key]):5d}  {key}"
        print(line)
EOF_PY
