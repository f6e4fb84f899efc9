#!/usr/bin/env bash
# Score (ABC) → MIDI with abc2midi.
#   score_to_midi.sh SCORE.abc OUT.mid
# abc2midi reports a bar of the wrong length or a voice that runs out of step only as a
# warning, and either spoils the song, so any warning fails the step.
set -euo pipefail
score="$1"
out="$2"
# Build trees share the output folder, so each run writes its own temporary file.
tmp="$(mktemp "$out.XXXXXX")"

# Comments stay out of the MIDI file, so editing one does not make the audio again.
log="$(abc2midi "$score" -o "$tmp" -NCOM 2>&1)" || { echo "$log" >&2; rm -f "$tmp"; exit 1; }
if grep -qE "Warning|Error" <<<"$log"; then
  echo "$score: abc2midi is not happy with the score:" >&2
  grep -E "Warning|Error" <<<"$log" >&2
  rm -f "$tmp"
  exit 1
fi

# A chord pattern that starts before the first chord symbol plays MIDI note 0, a rumble
# nobody wrote.
if grep -q "Note on.*pitch=0 " <<<"$(mftext "$tmp")"; then
  echo "$score: accompaniment plays before the first chord symbol; start it with one or with %%MIDI gchordoff" >&2
  rm -f "$tmp"
  exit 1
fi

# An unchanged MIDI file keeps its time stamp, so nothing after it is made again.
if cmp -s "$tmp" "$out"; then rm "$tmp"; else mv "$tmp" "$out"; fi
