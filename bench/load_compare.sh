#!/usr/bin/env bash
# The viewer's load beside a plain one: runs `zelview --load-and-exit FILE` and load_reference
# (bench/load_reference.cpp: one thread, the file read a block at a time, every sample parsed with
# std::from_chars into the points a chart keeps, one picture of 640 x 440 drawn with QPainter and
# written as PNG) in turn, A B A B ..., on the same generated session file, and prints the medians
# of the wall times and peak memories and the median of the pairs' time ratios.
#
#   bench/load_compare.sh [RECORDS [SAMPLES [PAIRS [MAX_SAMPLES]]]]
#                                     (default 200 x 100,000 samples, 5 pairs)
#
# With MAX_SAMPLES the records have SAMPLES to MAX_SAMPLES samples each: a long capture of short
# records, e.g. a day at a record a second is `bench/load_compare.sh 86400 1 5 100`.
#
# Builds the release preset's zelview and load_reference first (build/release).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
records=${1:-200}; samples=${2:-100000}; pairs=${3:-5}; max_samples=${4:-0}
build=$root/build/release
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)"; exit 2; }
cmake --preset release -S "$root" >/dev/null
cmake --build "$build" --target zelview load_reference >/dev/null
work=${TMPDIR:-/tmp}/zel-load-compare; mkdir -p "$work"
c++ -O2 -std=c++20 -o "$work/session_gen" "$root/bench/session_gen.cpp"
if ((max_samples > samples)); then
  file=$work/session_${records}x${samples}-${max_samples}.csv
  [ -s "$file" ] || "$work/session_gen" "$records" "$samples" "$file" "$max_samples"
  samples="$samples-$max_samples"
else
  file=$work/session_${records}x${samples}.csv
  [ -s "$file" ] || "$work/session_gen" "$records" "$samples" "$file"
fi
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/xdg}
mkdir -p "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
# One run: sets T (wall seconds) and M (peak resident kilobytes); a failed run ends the script.
run() {
  if ! /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err"; then
    echo "failed: $* ($(tail -n 1 "$work/err"))" >&2; exit 1
  fi
  read -r T M <"$work/time"
}
viewer=("$build/viewer/zelview" --load-and-exit "$file")
reference=("$build/bench/load_reference" "$file" "$work/reference.png")
run "${viewer[@]}"; run "${reference[@]}"   # warm the file cache
vt=(); vm=(); rt=(); rm=(); q=()
for ((i = 0; i < pairs; i++)); do
  run "${viewer[@]}"; a=$T; am=$M
  run "${reference[@]}"; b=$T; bm=$M
  vt+=("$a"); vm+=("$am"); rt+=("$b"); rm+=("$bm")
  q+=("$(awk -v a="$a" -v b="$b" 'BEGIN { print (b > 0 ? a / b : 0) }')")
done
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "file: $file ($(du -h "$file" | cut -f1)), $records records x $samples samples, $pairs pairs"
echo "machine: $(nproc) cores, load average $(cut -d' ' -f1 /proc/loadavg)"
printf 'viewer:    %6.2f s  peak %6.0f MiB\n' "$(median "${vt[@]}")" "$(awk -v k="$(median "${vm[@]}")" 'BEGIN { print k / 1024 }')"
printf 'reference: %6.2f s  peak %6.0f MiB\n' "$(median "${rt[@]}")" "$(awk -v k="$(median "${rm[@]}")" 'BEGIN { print k / 1024 }')"
printf 'viewer / reference (median of the pairs): %.2f\n' "$(median "${q[@]}")"
