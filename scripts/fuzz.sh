#!/usr/bin/env bash
# Builds the fuzzing targets with clang and runs each for a fixed number of inputs, starting from
# its seed corpus in tests/fixtures/fuzz/<target>. A finding stops the run with the input saved
# under build/fuzz/findings.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${FUZZ_RUNS:-20000}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
mkdir -p build/fuzz/findings
for target in build/fuzz/fuzz/fuzz_*; do
  name=$(basename "$target")
  seeds="tests/fixtures/fuzz/${name#fuzz_}"
  scratch=$(mktemp -d)  # new inputs land here, never among the seeds
  echo "fuzz: $name, $runs runs"
  "$target" "$scratch" "$seeds" -runs="$runs" -seed=1 -max_len=65536 -timeout=10 \
    -artifact_prefix="build/fuzz/findings/$name-" 2>&1 | tail -n 3
  rm -rf "$scratch"
done
