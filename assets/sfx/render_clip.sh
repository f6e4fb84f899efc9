#!/usr/bin/env bash
# One sound effect: its recipe made into audio, then trimmed, levelled and encoded.
#   render_clip.sh OUT.ogg STAMP SOUNDFONT RECIPE [ARGS...]
# RECIPE is either
#   synth/NAME.sh    a sox script, run as `NAME.sh OUT.wav ARGS...` in a scratch folder; or
#   scores/NAME.abc  a score of one or more tunes; ARGS is the tune number (default 1) and,
#                    if given, the most seconds the clip may last: a longer ring is faded
#                    out over the last third of that time. Rendered with the General MIDI
#                    SOUNDFONT.
# Every clip leaves with its silent lead and tail cut, its peak at PEAK_DB and the mixer's
# sample rate, so the bank's volumes alone set how loud the effects are against each other.
set -euo pipefail
out="$1"
stamp="$2"
soundfont="$3"
recipe="$4"
shift 4
here="$(cd "$(dirname "$0")" && pwd)"

SAMPLE_RATE=48000
PEAK_DB=-3
# Below this (after levelling) a lead or a tail is silence, far under the song it plays over.
SILENCE_DB=-50
# A tail cut off by the trim would click; it ends on a short fade instead.
END_FADE=0.03
MAX_SECONDS=30
QUALITY=5

# What the clip is made from: a script with the helpers it sources, or the one tune of a
# score, so editing one tune remakes only its own clip.
case "$recipe" in
  *.sh)
    made_from() { cat "$recipe" "$here/tones.sh"; }
    ;;
  *.abc)
    tune="${1:-1}"
    made_from() { awk -v n="$tune" '/^X:/ { on = ($0 ~ "^X: *" n " *$") } on' "$recipe"; }
    if [[ -z "$(made_from)" ]]; then
      echo "$recipe has no tune X:$tune" >&2
      exit 1
    fi
    ;;
  *)
    echo "$recipe: a recipe is a sox script (.sh) or a score (.abc)" >&2
    exit 1
    ;;
esac

# The stamp names everything the clip is made from. While it matches, the clip stands, also
# for a build tree that has never made it: every build tree shares the output.
key="$({ sha256sum <"$0"; made_from | sha256sum; echo "$soundfont" "$@"; } | sha256sum | cut -d' ' -f1)"
if [[ -f "$out" && -f "$stamp" && "$(<"$stamp")" == "$key" ]]; then
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
case "$recipe" in
  *.sh)
    mkdir "$work/scratch"
    (cd "$work/scratch" && "$recipe" "$work/raw.wav" "$@")
    ;;
  *.abc)
    # abc2midi reports a bar of the wrong length only as a warning; it would spoil the timing.
    log="$(abc2midi "$recipe" "$tune" -o "$work/clip.mid" -NCOM 2>&1)" || { echo "$log" >&2; exit 1; }
    if grep -qE "Warning|Error" <<<"$log"; then
      echo "$recipe: abc2midi is not happy with tune $tune:" >&2
      grep -E "Warning|Error" <<<"$log" >&2
      exit 1
    fi
    fluidsynth -ni -q -g 0.5 -r "$SAMPLE_RATE" -O float -F "$work/raw.wav" "$soundfont" "$work/clip.mid"
    ;;
esac

sox -V1 "$work/raw.wav" -e floating-point -b 32 "$work/trimmed.wav" rate -v "$SAMPLE_RATE" gain -n "$PEAK_DB" \
  silence 1 0.0005 "${SILENCE_DB}d" reverse silence 1 0.0005 "${SILENCE_DB}d" fade h "$END_FADE" reverse
length="$(soxi -D "$work/trimmed.wav")"
if [[ "$recipe" == *.abc && -n "${2:-}" ]] && awk -v l="$length" -v m="$2" 'BEGIN { exit !(l > m) }'; then
  sox -V1 "$work/trimmed.wav" "$work/held.wav" trim 0 "$2" fade h 0 "$2" "$(awk -v m="$2" 'BEGIN { print m / 3 }')"
  mv "$work/held.wav" "$work/trimmed.wav"
  length="$2"
fi
if awk -v l="$length" -v m="$MAX_SECONDS" 'BEGIN { exit !(l > m || l == 0) }'; then
  echo "$recipe $*: the clip lasts $length s; it must be sound and at most $MAX_SECONDS s" >&2
  exit 1
fi
sox -V1 "$work/trimmed.wav" -b 16 "$work/clip.wav"
mkdir -p "$(dirname "$out")" "$(dirname "$stamp")"
oggenc -Q -q "$QUALITY" -o "$work/clip.ogg" "$work/clip.wav"
mv "$work/clip.ogg" "$out"
echo "$key" >"$stamp"
