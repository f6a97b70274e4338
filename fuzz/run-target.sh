#!/usr/bin/env bash
# Runs one fuzz target for a while over its seeds: folders as they are, single files (the demo
# course's data files) copied into a seed folder. Fails when the target finds a crash, a leak or
# undefined behaviour; the input that did it is left in the working folder, named in the output.
# usage: fuzz/run-target.sh TARGET SECONDS [SEED_FOLDER_OR_FILE ...]
set -euo pipefail
target=$(realpath "$1") seconds=$2
shift 2
work=$(mktemp -d /tmp/halcyra-fuzz.XXXXXX)
mkdir "$work/corpus" "$work/seeds"
corpora=("$work/corpus" "$work/seeds")
for seed in "$@"; do
  if [ -d "$seed" ]; then corpora+=("$(realpath "$seed")"); else cp "$seed" "$work/seeds/"; fi
done
cd "$work"
"$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 "${corpora[@]}"
rm -rf "$work"
