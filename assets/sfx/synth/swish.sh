#!/usr/bin/env bash
# A soft swish of air, rising (up) or falling (down) over LENGTH seconds, and a sparkle of
# NOTE... struck quickly as it ends. Each band of noise peaks a moment after the one below
# it, which the ear hears as one sweep.
#   swish.sh OUT.wav LENGTH up|down [NOTE...]
source "$(dirname "$0")/../tones.sh"
out="$1" length="$2" direction="$3"
shift 3

bands=(500 800 1250 2000 3150 5000 8000)
count=${#bands[@]}
parts=()
for ((i = 0; i < count; i++)); do
  slot=$i
  [[ "$direction" == down ]] && slot=$((count - 1 - i))
  # Each band sounds for half the swish, starting evenly spread over the other half.
  read -r start span < <(awk -v l="$length" -v s="$slot" -v n="$count" 'BEGIN { printf "%.4f %.4f\n", l / 2 * s / (n - 1), l / 2 }')
  new "band$i.wav" synth "$span" pinknoise sinc "$(awk -v f="${bands[i]}" 'BEGIN { print int(f * 0.75) "-" int(f * 1.33) }')" fade h "$(awk -v s="$span" 'BEGIN { print s / 2 }')" "$span" \
    "$(awk -v s="$span" 'BEGIN { print s / 2 }')"
  at "$start" "band$i.wav" "late$i.wav"
  parts+=("late$i.wav")
done
mix air.wav "${parts[@]}"

if (($# == 0)); then
  cp air.wav "$out"
else
  chime sparkle.wav 0.05 0.5 "$@"
  # The sparkle lands as the air fades, and stands above it.
  at "$(awk -v l="$length" 'BEGIN { print l * 0.7 }')" sparkle.wav late_sparkle.wav
  fx late_sparkle.wav loud_sparkle.wav vol 2.5
  mix "$out" air.wav loud_sparkle.wav
fi
