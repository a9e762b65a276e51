#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang (AddressSanitizer, UBSan) in
# build-fuzz/ and runs each one after the other for the given number of
# seconds (default 600), one at a time on one core. Crashing inputs land in
# fuzz/findings/<target>/ (the log in build-fuzz/run/<target>/fuzz-0.log).
#   scripts/fuzz.sh [seconds] [target ...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(fuzz_ini fuzz_numbers fuzz_setting_text fuzz_bridge_message fuzz_invoice_layout)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKASAPRO_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

root="$(pwd)"
for target in "${targets[@]}"; do
  # -jobs runs the fuzzer in a child that logs to fuzz-0.log in its folder.
  work="$root/build-fuzz/run/$target"
  findings="$root/fuzz/findings/$target"
  mkdir -p "$work/corpus" "$findings"
  echo "== $target: $seconds s"
  (cd "$work" && rm -f fuzz-0.log &&
    "$root/build-fuzz/bin/$target" -max_total_time="$seconds" -jobs=1 -workers=1 -max_len=4096 \
      -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 \
      corpus "$root/fuzz/seeds/${target#fuzz_}" >/dev/null 2>&1 || true)
  grep -E "^(#[0-9]+[[:space:]]+DONE|Done [0-9]+ runs|==[0-9]+==ERROR|SUMMARY|stat::number_of_executed_units|stat::peak_rss_mb)" \
    "$work/fuzz-0.log" || true
  ls "$findings"
done
