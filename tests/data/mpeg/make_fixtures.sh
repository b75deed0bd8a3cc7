#!/usr/bin/env bash
# Makes the small MPEG fixtures of this folder from a synthesised signal (tones under quiet
# noise), so that nothing here comes from elsewhere. Needs sox, lame and ffmpeg.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

signal() { # rate channels seconds out
    sox -n -r "$1" -c "$2" -b 16 "$4" synth "$3" sine 220-1760 sine 330 pinknoise \
        remix - vol 0.3 channels "$2"
}

signal 44100 2 2 "$tmp/s44.wav"
signal 44100 1 3 "$tmp/m44.wav"
signal 22050 2 2 "$tmp/s22.wav"
signal 24000 1 2 "$tmp/m24.wav"
signal 16000 1 2 "$tmp/m16.wav"
signal 11025 1 2 "$tmp/m11.wav"
signal 8000 1 2 "$tmp/m8.wav"
signal 48000 2 2 "$tmp/s48.wav"

lame=(lame --quiet --noreplaygain)
# Constant bitrate without any frame-count header.
"${lame[@]}" -t -b 128 "$tmp/s44.wav" cbr128_plain.mp3
# Constant bitrate with the encoder's "Info" header.
"${lame[@]}" -b 128 "$tmp/s44.wav" cbr128_info.mp3
# Variable bitrate with a "Xing" header, stereo and mono (different side-information sizes).
"${lame[@]}" -V 4 "$tmp/s44.wav" vbr_xing.mp3
"${lame[@]}" -V 6 "$tmp/m44.wav" vbr_xing_mono.mp3
# MPEG-2 rates.
"${lame[@]}" -b 64 "$tmp/s22.wav" mpeg2_22050.mp3
"${lame[@]}" -V 6 "$tmp/m24.wav" mpeg2_24000_vbr.mp3
"${lame[@]}" -t -b 32 "$tmp/m16.wav" mpeg2_16000.mp3
# MPEG-2.5 rates.
"${lame[@]}" -t -b 24 "$tmp/m11.wav" mpeg25_11025.mp3
# (At 16 kbit/s the frames are too small for the encoder to add its "Info" header.)
"${lame[@]}" -b 16 "$tmp/m8.wav" mpeg25_8000.mp3
# Layer II.
ffmpeg -v error -y -i "$tmp/s48.wav" -c:a mp2 -b:a 128k -f mp2 layer2_48000.mp2
