#!/usr/bin/env bash
# Coin and bell chimes: NOTE... struck STEP seconds apart, each ringing for RING seconds.
#   chime.sh OUT.wav STEP RING NOTE...
# shellcheck source=SCRIPTDIR/../tones.sh
source "$(dirname "$0")/../tones.sh"
chime "$@"
