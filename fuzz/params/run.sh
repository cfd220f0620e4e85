#!/usr/bin/env bash
# Builds the parameter file fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time.
# Usage: fuzz/params/run.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out="${1:-$top/build-fuzz/params}"
seconds="${2:-60}"
cxx="${CLANGXX:-clang++}"
mkdir -p "$out"
bin="$out/params_fuzzer"
sources=("$here/ParamsFuzzer.cpp" "$top/src/core/params/ParamsFile.cpp" "$top/src/core/params/ConnectionParams.cpp"
         "$top/src/core/params/ServerPassword.cpp")
newest=$(ls -t "${sources[@]}" "$top"/src/core/params/*.h | head -n1)
if [ ! -x "$bin" ] || [ "$newest" -nt "$bin" ]; then
  # shellcheck disable=SC2046
  "$cxx" -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$top/src" $(pkg-config --cflags Qt6Core) "${sources[@]}" $(pkg-config --libs Qt6Core) -o "$bin"
fi
# Work on a copy so that a run adds nothing to the seeds kept in the repository.
corpus="$out/corpus"
mkdir -p "$corpus"
cp -n "$here"/corpus/* "$corpus"/ 2>/dev/null || true
"$bin" -max_total_time="$seconds" -max_len=2048 -timeout=10 -rss_limit_mb=1024 \
  -artifact_prefix="$out/" "$corpus"
