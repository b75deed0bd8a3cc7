#!/usr/bin/env bash
# Photographs every window that tests/tools/window_shot.cpp knows into docs/, without a display
# (Qt's offscreen platform), in a fresh Orvane home.
#   bash scripts/screenshot_windows.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${ORVANE_BUILD_DIR:-$here/build}}"
shot="$build/tests/window_shot"
if [[ ! -x "$shot" ]]; then
    echo "No $shot: build the target window_shot first" >&2
    exit 1
fi
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export QT_QPA_PLATFORM=offscreen ORVANE_HOME="$home"

"$shot" --list | while read -r name file; do
    "$shot" "$name" "$here/docs/$file"
    echo "wrote docs/$file"
done
