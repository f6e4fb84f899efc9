#!/usr/bin/env bash
# A soft clock: COUNT wooden ticks STEP seconds apart, tick and tock in turn. Restarted
# every COUNT × STEP seconds, it keeps one even beat.
#   clock.sh OUT.wav COUNT STEP
# shellcheck source=SCRIPTDIR/../tones.sh
source "$(dirname "$0")/../tones.sh"
out="$1" count="$2" step="$3"

# A knock on wood: two damped partials and a short band of noise.
knock() {
  new "$1.a.wav" synth 0.05 sine "$2" fade l 0.001 0.05 0.049
  new "$1.b.wav" synth 0.025 sine "$(calc "$2 * 2.7")" fade l 0.001 0.025 0.024 vol 0.4
  new "$1.c.wav" synth 0.006 pinknoise bandpass "$(calc "$2 * 2")" 1q fade q 0.0005 0.006 0.005 vol 0.5
  mix "$1" "$1.a.wav" "$1.b.wav" "$1.c.wav"
}
knock tick.wav 1400
knock tock.wav 1050
ticks=()
for ((i = 0; i < count; i++)); do
  sound=tick.wav
  if ((i % 2)); then sound=tock.wav; fi
  at "$(calc "$step * $i")" "$sound" "t$i.wav"
  ticks+=("t$i.wav")
done
mix "$out" "${ticks[@]}"
