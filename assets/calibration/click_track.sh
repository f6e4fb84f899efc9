#!/usr/bin/env bash
# click_track.sh OUT.ogg BPM BEATS: the calibration screen's click track, a soft woodblock
# tick on every beat (the first of each four a little higher) for BEATS beats, so it loops
# without a seam. Each tick starts exactly on its beat: the screen times its falling tile
# by these onsets, so the file has no lead-in and is not trimmed.
set -euo pipefail
out="$1" bpm="$2" beats="$3"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
beat="$(awk -v bpm="$bpm" 'BEGIN { printf "%.6f", 60 / bpm }')"
rest="$(awk -v b="$beat" 'BEGIN { printf "%.6f", b - 0.04 }')"
FORMAT=(-r 48000 -c 1 -e floating-point -b 32)
for tick in high low; do
  hz=1400
  [[ "$tick" == high ]] && hz=1900
  sox -V1 -R -n "${FORMAT[@]}" "$work/$tick.wav" synth 0.04 sine "$hz" fade l 0 0.04 0.035 gain -8 pad 0 "$rest"
done
parts=()
for ((i = 0; i < beats; i++)); do
  if ((i % 4 == 0)); then parts+=("$work/high.wav"); else parts+=("$work/low.wav"); fi
done
sox -V1 -R "${parts[@]}" "${FORMAT[@]}" "$work/track.wav"
sox -V1 -R "$work/track.wav" -b 16 "$work/track16.wav"
mkdir -p "$(dirname "$out")"
oggenc -Q -q 4 -o "$out.tmp" "$work/track16.wav"
mv "$out.tmp" "$out"
