#!/usr/bin/env bash
# The game side by side with the SDL yardstick (bench/yardstick.c: 60 alpha-blended 96-px sprites
# at 60 frames a second), in one sitting under Xvfb at 1280x720, on SDL's software renderer and on
# OpenGL (Mesa's software GL here). Run by hand, not in CI:
#
#   bench/side_by_side.sh [BUILD_DIR]        (default build/, from cmake --preset default)
#
# CPU is the process's user + system time from /proc over the same span (not wall time: the
# machine may be busy with other work), the median of three runs; memory is the peak resident
# size (VmHWM). Each row prints both figures, their ratio and the goal. The memory rows of play
# run the game headless with --drawn: the real scenes, answered by a script as fast as the machine
# goes, every changed frame drawn into the window by the renderer under test (sounds are recorded,
# not decoded, there). Needs Xvfb, xdotool and cc (scripts/packages.txt).
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
GAME=$BUILD/host/desktop/kolirama
[ -x "$GAME" ] || { echo "no $GAME: build first (cmake --preset default && cmake --build build)" >&2; exit 1; }
for tool in Xvfb xdotool cc; do
    command -v $tool >/dev/null || { echo "needs $tool (see scripts/packages.txt)" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/kolirama-side-by-side-XXXXXX)
XVFB=
cleanup() {
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null && wait "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
cc -O2 bench/yardstick.c -o "$WORK/yardstick" $(sdl2-config --cflags --libs) -lm

DISPLAY_NUMBER=77
while [ -e /tmp/.X11-unix/X$DISPLAY_NUMBER ] || [ -e /tmp/.X$DISPLAY_NUMBER-lock ]; do
    DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
Xvfb :$DISPLAY_NUMBER -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=:$DISPLAY_NUMBER SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
sleep 1
TICKS=$(getconf CLK_TCK)

cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }

# Starts the yardstick or the game (in a fresh settings folder), waits `settle` seconds, optionally
# clicks a point of the window, and prints the CPU seconds of the next `span` seconds.
cpu_over() { # settle span click-x click-y command...
    local settle=$1 span=$2 x=$3 y=$4
    shift 4
    "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    if [ "$x" != - ]; then
        xdotool mousemove "$x" "$y" click 1
        sleep 4
    fi
    local before after
    before=$(cpu $pid)
    sleep "$span"
    after=$(cpu $pid)
    stop $pid
    awk -v t=$((after - before)) -v hz="$TICKS" 'BEGIN {printf "%.2f\n", t / hz}'
}

peak_over() { # seconds command...
    local span=$1
    shift
    "$@" >/dev/null 2>&1 &
    local pid=$! kb=0
    sleep "$span"
    kb=$(peak $pid)
    stop $pid
    echo $((kb / 1024))
}

# Peak memory of a headless run drawn into a window, polled until it ends.
peak_of_run() { # command...
    "$@" >/dev/null 2>&1 &
    local pid=$! kb=0
    while [ -e "/proc/$pid/status" ] && ! grep -q '^State:.*[ZX]' "/proc/$pid/status" 2>/dev/null; do
        local now
        now=$(peak $pid 2>/dev/null || true)
        [ -n "$now" ] && kb=$now
        sleep 0.2
    done
    wait $pid 2>/dev/null || true
    echo $((${kb:-0} / 1024))
}

game() { echo "$GAME" --store "$(mktemp -d "$WORK/store-XXXXXX")"; }

row() { # what, game figure, yardstick figure, unit, ratio, goal
    printf '%-58s %9s %9s %8s   goal %s\n' "$1" "$2$4" "$3$4" "$5" "$6"
}

# A script that plays every question it meets: taps across the items, drags the magic stamp on
# the stamp board, again and again.
play_script() { # rounds
    {
        echo "wait 6.5"
        echo "tap 409 320"
        echo "wait 2"
        for _ in $(seq "$1"); do
            for x in 150 250 350 450 550 650 750 850; do
                for y in 200 312 442; do echo "tap $x $y"; done
            done
            printf 'down 148 164\nmove 300 250\nmove 500 330\nup 500 330\nwait 4\n'
        done
    } > "$WORK/play.txt"
}

echo "Kolirama side by side with the SDL yardstick, $(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores,"
echo "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'); CPU = user + system time, median of 3"
printf '%-58s %9s %9s %8s\n' "" game yardstick ratio
for renderer in software opengl; do
    export SDL_RENDER_DRIVER=$renderer
    echo "--- $renderer"
    loop30=() menu30=() loop20=() wait20=()
    for _ in 1 2 3; do
        loop30+=("$(cpu_over 2 30 - - "$WORK/yardstick")")
        menu30+=("$(cpu_over 6 30 - - $(game))")
        loop20+=("$(cpu_over 2 20 - - "$WORK/yardstick")")
        # The play button of the main menu, in window pixels; the question then waits for a tap.
        wait20+=("$(cpu_over 6.5 20 524 360 $(game))")
    done
    l=$(printf '%s\n' "${loop30[@]}" | median)
    m=$(printf '%s\n' "${menu30[@]}" | median)
    row "main menu, CPU over 30 s" "$m" "$l" s "$(awk -v a="$m" -v b="$l" 'BEGIN {printf "%.2f", a / b}')" "<= 1.2"
    l=$(printf '%s\n' "${loop20[@]}" | median)
    w=$(printf '%s\n' "${wait20[@]}" | median)
    row "question waiting for a tap, CPU over 20 s (vs loop's 1 s)" "$w" \
        "$(awk -v b="$l" 'BEGIN {printf "%.2f", b / 20}')" s "$(awk -v a="$w" -v b="$l" 'BEGIN {printf "%.2f", a / (b / 20)}')" "<= 1"
    ly=$(peak_over 8 "$WORK/yardstick")
    mm=$(peak_over 12 $(game))
    row "peak memory, boot to menu" "$mm" "$ly" MiB "+$((mm - ly))" "<= +40 MiB"
    # Each activity alone, sixteen rounds of taps: at least ten of its questions answered.
    play_script 16
    qq=0 played=""
    for n in $(seq 18); do
        sets=()
        for k in $(seq 18); do sets+=(--set "options_$k=$([ "$k" = "$n" ] && echo true || echo false)"); done
        kb=$(peak_of_run $(game) --headless --drawn "${sets[@]}" --script "$WORK/play.txt" --trace "$WORK/t.jsonl")
        finished=$(grep -c '"ev":"effect","name":"happy' "$WORK/t.jsonl" || true)
        played="$played $n:$finished"
        [ "$kb" -gt "$qq" ] && qq=$kb
    done
    row "peak memory, ten questions of every activity (drawn)" "$qq" "$ly" MiB "+$((qq - ly))" "<= +40 MiB"
    echo "    questions finished per activity:$played"
    play_script 220
    ss=$(peak_of_run $(game) --headless --drawn --script "$WORK/play.txt" --trace "$WORK/t.jsonl")
    stamps=$(grep -c '"ev":"effect","name":"stamp-fx.mp3"' "$WORK/t.jsonl" || true)
    row "peak memory, stamp board with $stamps stamps (drawn)" "$ss" "$ly" MiB "+$((ss - ly))" "<= +40 MiB"
done
