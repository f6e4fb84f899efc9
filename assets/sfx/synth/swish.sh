#!/usr/bin/env bash
# A soft swish of air rising over LENGTH seconds, and a sparkle of NOTE... struck quickly as
# it ends. Each band of noise peaks a moment after the one below it, which the ear hears as
# one sweep upwards.
#   swish.sh OUT.wav LENGTH [NOTE...]
# shellcheck source=SCRIPTDIR/../tones.sh
source "$(dirname "$0")/../tones.sh"
out="$1" length="$2"
shift 2

bands=(500 800 1250 2000 3150 5000 8000)
count=${#bands[@]}
# Each band sounds for half the swish, the bands' starts spread evenly over the other half.
span="$(calc "$length / 2")"
parts=()
for ((i = 0; i < count; i++)); do
  f=${bands[i]}
  new "band$i.wav" synth "$span" pinknoise sinc "$(calc "int($f * 0.75)")-$(calc "int($f * 1.33)")" \
    fade h "$(calc "$span / 2")" "$span" "$(calc "$span / 2")"
  at "$(calc "$span * $i / ($count - 1)")" "band$i.wav" "late$i.wav"
  parts+=("late$i.wav")
done
mix bands.wav "${parts[@]}"
# The air dies away as it rises, rather than stopping on its brightest band.
fx bands.wav air.wav fade h 0 "$length" "$(calc "$length * 0.4")"

if (($# == 0)); then
  cp air.wav "$out"
else
  chime sparkle.wav 0.05 0.5 "$@"
  # The sparkle lands as the air fades, and stands above it.
  at "$(calc "$length * 0.7")" sparkle.wav late_sparkle.wav
  fx late_sparkle.wav loud_sparkle.wav vol 2.5
  mix "$out" air.wav loud_sparkle.wav
fi
