#!/usr/bin/env bash
# Takes docs/main-window.png: starts the built desktop program under a virtual X server in a
# fresh Orvane home and photographs the screen.
#   bash scripts/screenshot.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${ORVANE_BUILD_DIR:-$here/build}}"
out="$here/docs/main-window.png"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

# A frame filling the screen, no tip of the day, and a text window to show a child window.
cat > "$home/orvane.ini" <<'INI'
[Preferences]
Show%20Tips%20At%20Start=0
Frame\Left=0
Frame\Top=0
Frame\Width=1280
Frame\Height=770
INI

source "$here/scripts/screenshot_lib.sh"
take_screenshot "$build" "$home" "$out" 5
