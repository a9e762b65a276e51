#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds and runs the benchmarks (kept out of the test run).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKASAPRO_BENCH=ON >/dev/null
cmake --build build-bench --target bench_sale bench_search bench_save bench_exchange bench_slowfs -j"$(nproc)"
build-bench/bin/bench_sale --benchmark_repetitions=3 "$@"
build-bench/bin/bench_search "$@"
build-bench/bin/bench_save "$@"
rm -rf bench-share && mkdir -p bench-share
LD_PRELOAD="$PWD/build-bench/bench/libbench_slowfs.so" SLOWFS_PREFIX="$PWD/bench-share" SLOWFS_DELAY_MS=2 \
  build-bench/bin/bench_exchange --benchmark_repetitions=3 "$@"
rm -rf bench-share
