#!/usr/bin/env bash
# The install tree works on its own: `cmake --install` into a temporary prefix, then the
# programs are started from there, the desktop entry is checked, and the program finds its
# shipped resources beside bin/ (it copies them into a new Orvane home at its first start).
set -euo pipefail
build="$1"
work="$(mktemp -d)"
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null

"$prefix/bin/orvane-cli" --version | grep -q "1\.7"
desktop-file-validate "$prefix/share/applications/orvane.desktop"
grep -q "^MimeType=.*audio/mpeg;" "$prefix/share/applications/orvane.desktop"
test -s "$prefix/share/icons/hicolor/scalable/apps/orvane.svg"
test -s "$prefix/share/orvane/resources/data/Skins/default.skn"
test ! -e "$prefix/share/orvane/resources/skin_maker"

home="$work/home"
mkdir -p "$home" "$work/music"
ORVANE_HOME="$home" ORVANE_SPLASH_MS=0 QT_QPA_PLATFORM=offscreen \
    "$prefix/bin/orvane" "$work/music" >"$work/out.txt" 2>&1 &
pid=$!
for _ in $(seq 1 300); do
    if grep -q "Log closed" "$home/orvane.log" 2>/dev/null; then
        break
    fi
    if ! kill -0 "$pid" 2>/dev/null; then
        echo "orvane ended early:" >&2
        cat "$work/out.txt" "$home/orvane.log" >&2 || true
        exit 1
    fi
    sleep 0.1
done
grep -q "Log closed" "$home/orvane.log" || { echo "no start-up in 30 s" >&2; cat "$home/orvane.log" >&2; exit 1; }
test -s "$home/data/help/index.html"
test -s "$home/data/Skins/default.skn"
echo "install tree: programs, desktop entry, icon and resources work"
