#!/bin/sh
# Builds the libFuzzer targets with clang and the address and undefined-behaviour sanitizers
# in a build folder of their own, then runs each for the given number of seconds (default 60).
# Usage: fuzz/run.sh [seconds]   Environment: ORVANE_FUZZ_BUILD (build folder).
set -eu
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_FUZZ_BUILD:-$root/build-fuzz}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DORVANE_FUZZ=ON \
    -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target fuzz_id3v2 fuzz_lyrics3 fuzz_mp3file

# Seed files: the named fixtures of each parser; whole files start from the stream fixtures.
seeds_of() {
    case "$1" in
        mp3file) echo mpeg ;;
        *) echo "$1" ;;
    esac
}

status=0
for parser in id3v2 lyrics3 mp3file; do
    corpus="$build/fuzz-corpus/$parser"
    artifacts="$build/fuzz-artifacts"
    mkdir -p "$corpus" "$artifacts"
    echo "== fuzz_$parser for $seconds s"
    "$build/fuzz/fuzz_$parser" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$parser-" "$corpus" "$root/tests/data/$(seeds_of $parser)" ||
        status=1
done
exit $status
