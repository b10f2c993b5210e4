#!/usr/bin/env bash
# Builds what the tests do not: every target of the release preset (the viewer and the
# benchmarks) and the fuzz harnesses with clang, so that a break in either fails at once.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh clang libclang-rt-14-dev
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
cmake --preset release
cmake --build --preset release -j "$(nproc)"
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
