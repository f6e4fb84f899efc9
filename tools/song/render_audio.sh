#!/usr/bin/env bash
# MIDI → song audio: fluidsynth with a General MIDI sound font, levelled with sox, encoded
# with oggenc.
#   render_audio.sh SONG.mid OUT.ogg SOUNDFONT.sf2
# Nothing is trimmed from the start: a note at t seconds of the MIDI sounds at t seconds
# of the audio, so the chart made from the same MIDI needs no offset. The end is trimmed
# where the last reverb tail falls below hearing, so a looping song restarts promptly.
set -euo pipefail
midi="$1"
ogg="$2"
soundfont="$3"

# Modest synth gain leaves headroom; the float render cannot clip before levelling.
GAIN=0.5
SAMPLE_RATE=44100
# Songs are brought to one loudness (RMS level) unless that would push a peak past the
# ceiling: then the peak sets the gain and the song stays a little quieter.
TARGET_RMS_DB=-18
PEAK_DB=-1
TAIL_DB=-60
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
gain="$(sox -V1 "$work/render.wav" -n stats 2>&1 | awk -v peak_db="$PEAK_DB" -v rms_db="$TARGET_RMS_DB" '
  /^Pk lev dB/  { peak = $4 }
  /^RMS lev dB/ { rms = $4 }
  END { gain = rms_db - rms; if (peak_db - peak < gain) gain = peak_db - peak; printf "%.2f", gain }')"
sox -V1 "$work/render.wav" -b 16 "$work/song.wav" gain "$gain" reverse silence 1 0.01 "${TAIL_DB}d" reverse
oggenc -Q -q "$QUALITY" -o "$work/song.ogg" "$work/song.wav"
mv "$work/song.ogg" "$ogg"
echo "$key" >"$stamp"
