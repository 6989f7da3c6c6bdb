#!/usr/bin/env bash
# Builds the fuzz targets (Clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz and runs them all at once, each for
# a bounded time, seeded with the built-in files and fuzz/seeds/<target>/.
#
#     bash tools/fuzz.sh [seconds per target, default 60] [target ...]
#     bash tools/fuzz.sh --build     (builds the targets and runs none)
#
# The build keeps only line tables as debug information: the reports' stack
# traces keep their files and lines.
# Targets: level_file config_tables asset_bundle version_config web_reply
# stored_blob truck_tables (all when none is named). Each keeps its corpus in
# build-fuzz/fuzz-work/<target>/corpus, so later runs start where earlier ones
# stopped. A crash, a hang (10 s on one input) or a leak fails the run and
# leaves the input in build-fuzz/fuzz-work/<target>/; replay it with
#     build-fuzz/fuzz/fuzz_<target> <input>
set -euo pipefail
cd "$(dirname "$0")/.."
build_only=0
if [ "${1:-}" = "--build" ]; then build_only=1; shift; fi
seconds=${1:-60}
[ $# -gt 0 ] && shift
all=(level_file config_tables asset_bundle version_config web_reply stored_blob truck_tables)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

bash tools/setup.sh
dir=build-fuzz
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DTAVOL_FUZZ=ON -DTAVOL_BUILD_TESTS=OFF -DTAVOL_BUILD_BENCH=OFF -DTAVOL_LINE_TABLES_ONLY=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" --target tavol_fuzzers
[ "$build_only" -eq 0 ] || exit 0

builtin=$dir/builtin
seeds_of() {
  case $1 in
    level_file) echo "$builtin/config/boardLevelConfig.json" ;;
    config_tables) echo "$builtin/luban_export" ;;
    asset_bundle) echo "$builtin/AssetBundles" ;;
    version_config) echo "$builtin/config/configVersion.json" ;;
    truck_tables) for f in TruckStepConfig TruckRegion TruckPart TruckTheme TruckColor story role; do echo "$builtin/config/$f.json"; done ;;
    *) ;;
  esac
}

export ASAN_OPTIONS=detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
pids=()
for t in "${targets[@]}"; do
  work=$dir/fuzz-work/$t
  rm -rf "$work/artifacts" && mkdir -p "$work/corpus" "$work/seeds" "$work/artifacts"
  # libFuzzer reads seed folders, not single files: gather them into one.
  for s in $(seeds_of "$t") fuzz/seeds/"$t"; do
    if [ -d "$s" ]; then find "$s" -maxdepth 1 -type f -exec cp {} "$work/seeds/" \; ; elif [ -f "$s" ]; then cp "$s" "$work/seeds/"; fi
  done
  "$dir/fuzz/fuzz_$t" "$work/corpus" "$work/seeds" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$work/artifacts/" -print_final_stats=1 >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$dir/fuzz-work/$t/log" | grep -o '[0-9]*$' || true)
    echo "fuzz $t: no finding in ${seconds}s (${runs:-?} inputs)"
  else
    failed=1
    echo "fuzz $t: FOUND A FAULT; input kept in $dir/fuzz-work/$t/artifacts/, log follows"
    tail -n 60 "$dir/fuzz-work/$t/log"
  fi
done
exit $failed
