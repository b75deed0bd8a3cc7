#!/bin/sh
# Builds the libFuzzer targets with clang and the address and undefined-behaviour sanitizers
# in a build folder of their own, then runs each for the given number of seconds (default 60).
# Usage: fuzz/run.sh [seconds]   Environment: ORVANE_FUZZ_BUILD (build folder).
#        fuzz/run.sh --fixed        a short run with a fixed seed and a fixed number of inputs per
#                                   target, starting from the fixtures only: the same inputs on
#                                   every machine, so the test command gives the same answer.
set -eu
seconds=${1:-60}
fixed=0
if [ "$seconds" = "--fixed" ]; then
    fixed=1
fi
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORVANE_FUZZ_BUILD:-$root/build-fuzz}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DORVANE_FUZZ=ON \
    -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --target fuzz_id3v2 fuzz_lyrics3 fuzz_mp3file fuzz_listtemplate \
    fuzz_renametemplate fuzz_filenameparse fuzz_cddbreply fuzz_musicbrainzreply

# Inputs per target in the fixed run (each takes a few seconds here).
runs_of() {
    case "$1" in
        id3v2) echo 20000 ;;
        lyrics3) echo 100000 ;;
        mp3file) echo 3000 ;;
        listtemplate) echo 20000 ;;
        renametemplate) echo 50000 ;;
        filenameparse) echo 100000 ;;
        cddbreply) echo 50000 ;;
        musicbrainzreply) echo 30000 ;;
    esac
}

# Seed files: the named fixtures of each parser; whole files start from the stream fixtures.
seeds_of() {
    case "$1" in
        mp3file) echo mpeg ;;
        renametemplate) echo naming/renametemplate ;;
        filenameparse) echo naming/filenameparse ;;
        cddbreply) echo album/cddbreply ;;
        musicbrainzreply) echo album/musicbrainzreply ;;
        *) echo "$1" ;;
    esac
}

status=0
for parser in id3v2 lyrics3 mp3file listtemplate renametemplate filenameparse cddbreply \
    musicbrainzreply; do
    artifacts="$build/fuzz-artifacts"
    seeds="$root/tests/data/$(seeds_of $parser)"
    mkdir -p "$artifacts"
    if [ $fixed -eq 1 ]; then
        corpus=$(mktemp -d)
        echo "== fuzz_$parser: $(runs_of $parser) inputs, seed 1"
        "$build/fuzz/fuzz_$parser" -seed=1 -runs="$(runs_of $parser)" -max_len=65536 \
            -rss_limit_mb=2048 -artifact_prefix="$artifacts/$parser-" "$corpus" "$seeds" \
            >"$build/fuzz-$parser.log" 2>&1 || { status=1; tail -n 40 "$build/fuzz-$parser.log"; }
        rm -rf "$corpus"
        continue
    fi
    corpus="$build/fuzz-corpus/$parser"
    mkdir -p "$corpus"
    echo "== fuzz_$parser for $seconds s"
    "$build/fuzz/fuzz_$parser" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
        -artifact_prefix="$artifacts/$parser-" "$corpus" "$seeds" ||
        status=1
done
exit $status
