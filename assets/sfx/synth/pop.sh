#!/usr/bin/env bash
# A soft bubble pop: a sine gliding from FROM to TO Hz and dying within LENGTH seconds,
# with a faint breath of noise on its onset. COUNT pops (default 1), GAP seconds apart,
# each a little higher, as a second bubble is a smaller one.
#   pop.sh OUT.wav FROM TO LENGTH [COUNT GAP]
# shellcheck source=SCRIPTDIR/../tones.sh
source "$(dirname "$0")/../tones.sh"
out="$1" from="$2" to="$3" length="$4" count="${5:-1}" gap="${6:-0}"

new breath.wav synth 0.012 pinknoise highpass 2000 lowpass 7000 fade q 0.001 0.012 0.011 vol 0.15
pops=()
for ((i = 0; i < count; i++)); do
  k="$(calc "1.2 ^ $i")"
  new body.wav synth "$length" sine "$(calc "$from * $k"):$(calc "$to * $k")" fade q 0.002 "$length" "$(calc "$length * 0.8")"
  mix pop.wav body.wav breath.wav
  at "$(calc "$gap * $i")" pop.wav "pop$i.wav"
  pops+=("pop$i.wav")
done
mix "$out" "${pops[@]}"
