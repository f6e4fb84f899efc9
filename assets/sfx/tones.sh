# shellcheck shell=bash
# Building blocks for the synth recipes, which source this file: sox on 48 kHz mono float
# files, so nothing clips between steps and the clip is levelled once, at the end.
set -euo pipefail
FORMAT=(-r 48000 -c 1 -e floating-point -b 32)

# new OUT EFFECTS...: a file made from nothing, as in `new a.wav synth 0.2 sine 880`.
new() {
  local out="$1"
  shift
  sox -V1 -R -n "${FORMAT[@]}" "$out" "$@"
}

# fx IN OUT EFFECTS...
fx() {
  local in="$1" out="$2"
  shift 2
  sox -V1 -R "$in" "${FORMAT[@]}" "$out" "$@"
}

# mix OUT IN...: the inputs summed, each scaled by 1/N. sox clips at full scale even in
# float files, so a mix keeps the inputs' levels relative to each other, not absolute.
mix() {
  local out="$1"
  shift
  if (($# == 1)); then
    cp "$1" "$out"
  else
    sox -V1 -R -m "$@" "${FORMAT[@]}" "$out"
  fi
}

# at SECONDS IN OUT: IN starting SECONDS later.
at() { fx "$2" "$3" pad "$1"; }

# calc EXPRESSION: the value of an arithmetic expression with fractions, as in `calc 0.3 / 2`.
calc() { awk "BEGIN { print $* }"; }

# hz NOTE: the frequency of a note name such as C6, F#5 or Bb4 (A4 = 440 Hz).
hz() {
  awk -v note="$1" 'BEGIN {
    if (!match(note, /^[A-G][#b]?-?[0-9]$/)) { print "not a note: " note > "/dev/stderr"; exit 1 }
    step = index("C D EF G A B", substr(note, 1, 1)) - 1
    rest = substr(note, 2)
    if (substr(rest, 1, 1) == "#") { step++; rest = substr(rest, 2) }
    else if (substr(rest, 1, 1) == "b") { step--; rest = substr(rest, 2) }
    printf "%.3f\n", 440 * 2 ^ ((12 * (rest + 1) + step - 69) / 12)
  }'
}

# bell OUT NOTE RING: a soft glassy ding. Its octave and twelfth fade sooner than the
# fundamental and a faint inharmonic partial gives the strike, so it reads as struck metal
# or glass without the hardness of a square wave.
bell() {
  local out="$1" f ring="$3"
  f="$(hz "$2")"
  # ratio to the fundamental, level, and how long it rings as a share of RING
  local partials=("1 1 1" "2 0.45 0.5" "3 0.2 0.3" "4.2 0.12 0.12")
  local files=() i=0 p ratio level share length
  for p in "${partials[@]}"; do
    read -r ratio level share <<<"$p"
    length="$(calc "$ring * $share")"
    new "$out.$i.wav" synth "$length" sine "$(calc "$f * $ratio")" fade l 0.004 "$length" "$(calc "$length - 0.004")" vol "$level"
    files+=("$out.$i.wav")
    i=$((i + 1))
  done
  mix "$out" "${files[@]}"
  rm -f "${files[@]}"
}

# chime OUT STEP RING NOTE...: the notes struck one after another, STEP seconds apart,
# each ringing for RING seconds.
chime() {
  local out="$1" step="$2" ring="$3"
  shift 3
  local files=() i=0 note
  for note in "$@"; do
    bell "$out.n$i.wav" "$note" "$ring"
    at "$(calc "$step * $i")" "$out.n$i.wav" "$out.d$i.wav"
    files+=("$out.d$i.wav")
    i=$((i + 1))
  done
  mix "$out" "${files[@]}"
  rm -f "$out".n*.wav "${files[@]}"
}
