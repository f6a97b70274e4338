#!/usr/bin/env bash
# Builds everything from scratch in build-tests/ and runs every test under a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh build run test
cmake -S . -B build-tests -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHALCYRA_TESTS=ON \
  -DHALCYRA_BENCHMARKS=ON -DHALCYRA_DEMO_COURSE=ON -DHALCYRA_SANITIZER_BUILD=ON -DHALCYRA_WINDOWS_BUILD=ON >/dev/null
cmake --build build-tests

# Three displays, so that three window tests run side by side: most of a window test's time is
# waiting (for a window, a page, a second), not computing.
HALCYRA_OWN_DISPLAY=1 HALCYRA_TEST_PRINTER=1 HALCYRA_EXTRA_DISPLAYS=2 source scripts/test-session.sh
cd build-tests
failed_log=Testing/Temporary/LastTestsFailed.log
rm -f "$failed_log"
status=0
ctest --output-on-failure --timeout 300 -j3 || status=$?
[ "$status" -ne 0 ] || exit 0
[ -s "$failed_log" ] || exit "$status" # CTest itself failed: no test to run again

# The tests that depend on a window manager or a sound server (labels gui, desktop, accessibility)
# can lose a race to a desktop under load: each that failed runs once more. Any other failure
# stands. Every second run is named in the summary below.
retry_labels='^(gui|desktop|accessibility)$'
# Tests as CTest numbers and names them: "7:Suite.Test".
mapfile -t failed <"$failed_log"
mapfile -t labelled < <(ctest -N -L "$retry_labels" | sed -n 's/^ *Test *#\([0-9]*\): /\1:/p')
retried=()
for test in "${failed[@]}"; do
  if printf '%s\n' "${labelled[@]}" | grep -qxF -- "$test"; then retried+=("$test"); fi
done
again=()
if [ ${#retried[@]} -gt 0 ]; then
  echo
  echo "Running once more, as they depend on a window manager or a sound server: ${retried[*]#*:}"
  numbers=$(printf ',%s' "${retried[@]%%:*}")
  cp "$failed_log" "$failed_log.first"
  if ! ctest --output-on-failure --timeout 300 -I "0,0,0$numbers"; then
    if [ -s "$failed_log" ] && ! cmp -s "$failed_log" "$failed_log.first"; then
      mapfile -t again <"$failed_log"
    else
      again=("${retried[@]}") # the second run did not get as far as its tests
    fi
  fi
  rm -f "$failed_log.first"
fi

echo
echo "The failed tests, and those run once more:"
[ ${#retried[@]} -gt 0 ] || echo "  none: no failed test depends on a window manager or a sound server"
result=0
for test in "${failed[@]}"; do
  if ! printf '%s\n' "${retried[@]}" | grep -qxF -- "$test"; then
    echo "  ${test#*:}: failed, not run again"
    result=1
  elif printf '%s\n' "${again[@]}" | grep -qxF -- "$test"; then
    echo "  ${test#*:}: failed, and failed again"
    result=1
  else
    echo "  ${test#*:}: failed, then passed when run again"
  fi
done
exit "$result"
