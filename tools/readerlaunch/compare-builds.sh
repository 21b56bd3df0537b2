#!/usr/bin/env bash
# Compares this build's start-up and pagination under Wine with other builds',
# all in one run, taking turns round after round so all meet the same load:
#
#   [ROUNDS=7] [ONLY=startup|pagination] tools/readerlaunch/compare-builds.sh <other build folder> ...
#
# The start-up rounds are readerlaunch --startup with the other builds'
# OrraReader.exe; then each build's layoutdigest --paginate runs in turn, and the
# medians and spreads of its seconds are printed per book. The other builds need
# only OrraReader and layoutdigest built. Run with DISPLAY set and the Wine of this
# build started (tools/wine-run --start build/windows); both builds run in it.
set -euo pipefail

REPO=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
OURS=$REPO/build/windows
[ $# -gt 0 ] || { echo "usage: [ROUNDS=n] compare-builds.sh <other build folder> ..." >&2; exit 2; }
BUILDS=("$OURS")
EXES=()
for other in "$@"; do
  other=$(cd "$other" && pwd)
  BUILDS+=("$other")
  EXES+=("Z:${other//\//\\}\\reader\\OrraReader.exe")
done
ROUNDS=${ROUNDS:-7}
export ORRA_WINEPREFIX=${ORRA_WINEPREFIX:-$("$REPO/tools/wine-run" --prefix "$OURS")}

ONLY=${ONLY:-}
if [ "$ONLY" != pagination ]; then
  "$REPO/tools/wine-run" "$OURS/tools/readerlaunch/readerlaunch.exe" --startup "$ROUNDS" "${EXES[@]}" </dev/null
fi
[ "$ONLY" != startup ] || exit 0

runs=$(mktemp)
trap 'rm -f "$runs"' EXIT
for round in $(seq 1 "$ROUNDS"); do
  for build in "${BUILDS[@]}"; do
    # Each line: "<build> <book>: <median> s (runs a b c)"; every run is kept.
    "$REPO/tools/wine-run" "$build/tools/layoutdigest/layoutdigest.exe" --paginate </dev/null |
      tr -d '\r' | sed -nE "s|^(.*): [0-9.]+ s \(runs ([0-9. ]+)\)$|$build\t\1\t\2|p" >>"$runs"
  done
  echo "pagination round $round of $ROUNDS done" >&2
done
echo "pagination, seconds: median (least to most)"
for build in "${BUILDS[@]}"; do
  echo "$build"
  awk -F'\t' -v build="$build" '$1 == build { n = split($3, v, " "); for (i = 1; i <= n; i++) all[$2] = all[$2] " " v[i] }
    END { for (book in all) print book "\t" all[book] }' "$runs" | sort |
    while IFS=$'\t' read -r book values; do
      echo "$values" | tr ' ' '\n' | sed '/^$/d' | sort -g |
        awk -v book="$book" '{ v[NR] = $1 } END { printf "  %-24s median %.3f  (%.3f to %.3f, %d runs)\n", book, v[int(NR / 2) + 1], v[1], v[NR], NR }'
    done
done
