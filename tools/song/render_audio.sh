#!/usr/bin/env bash
# MIDI → song audio: fluidsynth with a General MIDI sound font, peak-normalised with sox,
# encoded with oggenc.
#   render_audio.sh SONG.mid OUT.ogg SOUNDFONT.sf2
# Nothing is trimmed from the start: a note at t seconds of the MIDI sounds at t seconds
# of the audio, so the chart made from the same MIDI needs no offset.
set -euo pipefail
midi="$1"
ogg="$2"
soundfont="$3"

# Modest synth gain leaves headroom; the float render cannot clip before normalising.
GAIN=0.5
SAMPLE_RATE=44100
PEAK_DB=-1
QUALITY=4

# The stamp names everything the audio is made from. While it matches, the audio stands,
# also for a build tree that has never made it: every build tree shares the output.
key="$({ sha256sum <"$midi"; sha256sum <"$0"; echo "$soundfont"; } | sha256sum | cut -d' ' -f1)"
stamp="$ogg.stamp"
if [[ -f "$ogg" && -f "$stamp" && "$(<"$stamp")" == "$key" ]]; then
  exit 0
fi

work="$(mktemp -d "$ogg.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fluidsynth -ni -q -g "$GAIN" -r "$SAMPLE_RATE" -O float -F "$work/render.wav" "$soundfont" "$midi"
sox -V1 --norm="$PEAK_DB" "$work/render.wav" -b 16 "$work/song.wav"
oggenc -Q -q "$QUALITY" -o "$work/song.ogg" "$work/song.wav"
mv "$work/song.ogg" "$ogg"
echo "$key" >"$stamp"
