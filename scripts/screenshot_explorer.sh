#!/usr/bin/env bash
# Takes docs/file-list-window.png: makes a few dozen tagged MP3 files, lets the desktop program
# reopen a file list window holding them under a virtual X server, and photographs the screen.
#   bash scripts/screenshot_explorer.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${ORVANE_BUILD_DIR:-$here/build}}"
out="$here/docs/file-list-window.png"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
music="$home/music"
mkdir -p "$music/Rock" "$music/Jazz" "$home/data/RecentWND"

sox -q -n -r 44100 -c 2 "$home/tone.wav" synth 2 sine 440
lame --quiet -b 128 "$home/tone.wav" "$home/cbr.mp3"
lame --quiet -V 4 "$home/tone.wav" "$home/vbr.mp3"

# Tags of every kind the list colours: ID3v2 and ID3v1, ID3v2 only, ID3v1 only, none.
/usr/bin/python3 - "$home" <<'PY'
import shutil, sys
from mutagen.id3 import ID3, TPE1, TIT2, TALB, TRCK, TDRC, TCON, COMM
home = sys.argv[1]
artists = ["Northern Lights", "The Quiet Hours", "Marta Vell", "Blue Harbour"]
albums = ["Open Water", "Small Rooms", "Late Trains"]
genres = ["Rock", "Jazz", "Pop", "Ambient"]
lines = []
for i in range(36):
    folder = "Rock" if i < 20 else "Jazz"
    path = f"{home}/music/{folder}/{i + 1:02d} Song number {i + 1}.mp3"
    shutil.copy(f"{home}/{'vbr' if i % 5 == 0 else 'cbr'}.mp3", path)
    kind = i % 6
    if kind != 5:
        tags = ID3()
        tags.add(TPE1(encoding=3, text=artists[i % 4]))
        tags.add(TIT2(encoding=3, text=f"Song number {i + 1}"))
        tags.add(TALB(encoding=3, text=albums[i % 3]))
        tags.add(TRCK(encoding=3, text=f"{i % 12 + 1}/12"))
        tags.add(TDRC(encoding=3, text=str(1990 + i % 20)))
        tags.add(TCON(encoding=3, text=genres[i % 4]))
        tags.save(path, v1=0 if kind == 1 else 2)
        if kind == 2:
            # The artist stays in ID3v1 only: the list shows it in the ID3v1 text colour.
            tags = ID3(path)
            tags.delall("TPE1")
            tags.save(path, v1=1)
            with open(path, "r+b") as f:
                f.seek(-128 + 33, 2)
                f.write(artists[i % 4].encode("latin-1").ljust(30, b"\0"))
        if kind == 3:
            ID3(path).delete(path, delete_v1=False, delete_v2=True)
    lines.append(path)
open(f"{home}/data/RecentWND/wnd00.m3u", "w").write("\n".join(lines) + "\n")
PY

cat > "$home/orvane.ini" <<'INI'
[Preferences]
Show%20Tips%20At%20Start=0
Frame\Left=0
Frame\Top=0
Frame\Width=1280
Frame\Height=770
Recent\Recent%20Windows="{wnd00.m3u,1260,700,0,0,1}"

[MP3E]
Read%20Tags=13
View\Normal\Colors\Color%20Method=1
View\Normal\Colors\NoTag=15790320
View\Normal\Colors\1=14745599
View\Normal\Colors\2=15794175
View\Normal\Colors\12=16773036
View\Normal\Colors\TID31=16711680
INI

source "$here/scripts/screenshot_lib.sh"
take_screenshot "$build" "$home" "$out" 7
