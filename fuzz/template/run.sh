#!/usr/bin/env bash
# Builds the template loader fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time.
# Usage: fuzz/template/run.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
out="${1:-$top/build-fuzz/template}"
seconds="${2:-60}"
cxx="${CLANGXX:-clang++}"
mkdir -p "$out"
bin="$out/template_fuzzer"
sources=("$here/TemplateFuzzer.cpp" "$top/src/report/TemplateJson.cpp" "$top/src/report/TemplateStorage.cpp"
         "$top/src/report/GzipCodec.cpp" "$top/src/report/ReportError.cpp" "$top/src/report/ReportTemplate.cpp"
         "$top/src/report/PageSettings.cpp" "$top/src/report/DisplayFormat.cpp" "$top/src/report/ExportFile.cpp"
         "$top/src/report/TemplateCipher.cpp")
newest=$(ls -t "${sources[@]}" "$top"/src/report/*.h | head -n1)
if [ ! -x "$bin" ] || [ "$newest" -nt "$bin" ]; then
  # shellcheck disable=SC2046
  "$cxx" -std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$top/src" $(pkg-config --cflags Qt6Gui) "${sources[@]}" $(pkg-config --libs Qt6Gui zlib libsodium) -o "$bin"
fi
# Work on a copy so that a run adds nothing to the seeds kept in the repository.
corpus="$out/corpus"
mkdir -p "$corpus"
cp -n "$here"/corpus/* "$corpus"/ 2>/dev/null || true
"$bin" -max_total_time="$seconds" -max_len=8192 -timeout=10 -rss_limit_mb=2048 \
  -dict="$here/template.dict" -artifact_prefix="$out/" "$corpus"
