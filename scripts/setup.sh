#!/usr/bin/env bash
# One entry point for the README's two commands:
#   scripts/setup.sh run    install what is missing, build, start Orvane
#   scripts/setup.sh test   install what is missing, build, run every test
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-run}"
build="${ORVANE_BUILD_DIR:-$root/build}"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j2

case "$mode" in
    run)
        exec "$build/orvane" "${@:2}"
        ;;
    test)
        # Every interop peer is installed by now: a missing one fails its tests, never skips.
        (cd "$build" && ORVANE_REQUIRE_PEERS=1 ctest --output-on-failure -j2 --timeout 600)
        # A short, reproducible fuzz run of the tag parsers under the sanitizers (clang,
        # separate build): fixed seed and input count, so every machine tries the same inputs.
        ORVANE_FUZZ_BUILD="$build-fuzz" bash "$root/fuzz/run.sh" --fixed
        ;;
    *)
        echo "usage: scripts/setup.sh run|test" >&2
        exit 2
        ;;
esac
