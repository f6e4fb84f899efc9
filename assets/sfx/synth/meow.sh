#!/usr/bin/env bash
# A kitten's meow, LENGTH seconds: its pitch rises from START to PEAK Hz and falls to END,
# while the mouth opens from a hummed "m" through "ee" to "ah" and closes on "oo"
# ("m-ee-ah-oo"). The voice is made harmonic by harmonic, each weighted by where it falls
# under the vowel's formants at that moment, so the vowel glides with no filter to sweep.
#   meow.sh OUT.wav LENGTH START PEAK END
# shellcheck source=SCRIPTDIR/../tones.sh
source "$(dirname "$0")/../tones.sh"
out="$1" length="$2" start="$3" peak="$4" end="$5"

awk -v seconds="$length" -v start="$start" -v peak="$peak" -v end="$end" '
# The value at u (0..1 over the meow) of a path of "u:value" keys, eased between keys.
function along(keys, u,    n, i, a, b, k, s) {
  n = split(keys, k, " ")
  for (i = 1; i < n; i++) {
    split(k[i], a, ":"); split(k[i + 1], b, ":")
    if (u <= b[1]) {
      s = (u - a[1]) / (b[1] - a[1]); if (s < 0) s = 0
      return a[2] + (b[2] - a[2]) * s * s * (3 - 2 * s)
    }
  }
  split(k[n], b, ":"); return b[2]
}
BEGIN {
  rate = 48000; frames = int(seconds * rate); tau = 6.283185307179586; phase = 0
  pitch = "0:" start " 0.35:" peak " 1:" end
  # Formants of the vowel path: hummed m, ee, ah, oo.
  f1 = "0:300 0.12:420 0.4:950 0.75:650 1:400"
  f2 = "0:1300 0.12:2300 0.4:1650 0.75:1100 1:850"
  level = "0:0 0.07:0.45 0.2:1 0.7:0.8 1:0"
  print "; Sample Rate " rate; print "; Channels 1"
  for (n = 0; n < frames; n++) {
    u = n / frames; t = n / rate
    # A little vibrato, growing as the meow is held.
    f0 = along(pitch, u) * (1 + 0.012 * u * sin(tau * 5.5 * t))
    phase += f0 / rate
    if (phase >= 1) phase -= 1
    F1 = along(f1, u); F2 = along(f2, u)
    s = 0
    for (k = 1; k * f0 < 9000; k++) {
      h = k * f0
      w = 0.04 + 1 / (1 + ((h - F1) / 250) ^ 2) + 0.8 / (1 + ((h - F2) / 300) ^ 2) + 0.45 / (1 + ((h - 3200) / 500) ^ 2)
      # Harmonics fade in and out near the top, so none starts or stops with a click.
      if (h > 7500) w *= (9000 - h) / 1500
      s += w / k ^ 0.3 * sin(tau * k * phase)
    }
    printf "%.6f %.6f\n", t, 0.2 * along(level, u) * s
  }
}' >voice.dat
fx voice.dat voice.wav highpass 120
# A breath under the voice, shaped like it but far quieter.
new breath.wav synth "$length" pinknoise sinc 1500-6000 fade q "$(calc "$length * 0.2")" "$length" "$(calc "$length * 0.5")" vol 0.04
mix dry.wav voice.wav breath.wav
# A small soft room, so the meow is heard in a place rather than in the ear.
fx dry.wav "$out" pad 0 0.25 reverb 20 60 20 0 0 -6
