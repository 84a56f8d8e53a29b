#!/usr/bin/env bash
# One README screenshot of every activity, taken headless: each run switches on that activity
# alone, plays it from the menu and shoots its question once it has been asked (the sequences
# have lit their last member by then).
#   docs/screenshots/activities.sh [PROGRAM]   (default: build/host/desktop/kolirama)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
program=$(realpath "${1:-$here/../../build/host/desktop/kolirama}")
mkdir -p "$here/activities"
script=$(mktemp)
trap 'rm -f "$script"' EXIT
for n in $(seq 1 18); do
    switches=(--set setup_7=true)
    for m in $(seq 1 18); do
        switches+=(--set "options_$m=$([ "$m" = "$n" ] && echo true || echo false)")
    done
    printf 'wait 6\ntap 409 320\nwait 7.5\nscreenshot %s\n' "$here/activities/activity_$n.png" >"$script"
    SDL_VIDEODRIVER=dummy "$program" --headless --seed 3 --window 960x540 "${switches[@]}" \
        --script "$script" --trace /dev/null
done
