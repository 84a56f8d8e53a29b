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
# run the game headless with --drawn: the real scenes, played by bench/autoplay.py's scripts as
# fast as the machine goes (ten questions of each activity alone; all of them until fifty stamps
# are printed), every changed frame drawn into the window by the renderer under test (sounds are
# recorded, not decoded, there); each run's trace must show it reached what it was written for.
# Launch is the time from the start to the window on the screen, the median of eleven (a launch
# is short, and one busy moment of the machine moves it by a third). Needs
# Xvfb, xdotool, cc and python3 (scripts/packages.txt); cpack for the package row.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
GAME=$BUILD/host/desktop/kolirama
[ -x "$GAME" ] || { echo "no $GAME: build first (cmake --preset default && cmake --build build)" >&2; exit 1; }
for tool in Xvfb xdotool cc python3; do
    command -v $tool >/dev/null || { echo "needs $tool (see scripts/packages.txt)" >&2; exit 1; }
done

WORK=$(mktemp -d /tmp/kolirama-side-by-side-XXXXXX)
XVFB=
cleanup() {
    [ -n "$XVFB" ] && kill "$XVFB" 2>/dev/null && wait "$XVFB" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
cc -O2 bench/yardstick.c -o "$WORK/yardstick" $(sdl2-config --cflags --libs) -lm

DISPLAY_NUMBER=77
while [ -e /tmp/.X11-unix/X$DISPLAY_NUMBER ] || [ -e /tmp/.X$DISPLAY_NUMBER-lock ]; do
    DISPLAY_NUMBER=$((DISPLAY_NUMBER + 1))
done
# -noreset: as on a desktop, the server does not start over each time its last client leaves (a
# program just stopped, or one of the polling xdotools); a launch that came during such a reset
# waited some 30 ms for it in its first XOpenDisplay.
Xvfb :$DISPLAY_NUMBER -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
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

# Seconds from the start of a program to its window on the screen.
launch() { # window-name command...
    local name=$1 begin end
    shift
    begin=$(date +%s.%N)
    "$@" >/dev/null 2>&1 &
    local pid=$!
    local give_up=$((SECONDS + 10))
    until xdotool search --onlyvisible --name "^$name\$" >/dev/null 2>&1 || [ $SECONDS -gt $give_up ]; do :; done
    end=$(date +%s.%N)
    stop $pid
    awk -v a="$begin" -v b="$end" 'BEGIN {printf "%.3f\n", b - a}'
}

game() { echo "$GAME" --store "$(mktemp -d "$WORK/store-XXXXXX")"; }

row() { # what, game figure, yardstick figure, unit, ratio, goal
    printf '%-58s %9s %9s %8s   goal %s\n' "$1" "$2$4" "$3$4" "$5" "$6"
}

mem_row() { # what, game MiB (or "not reached"), yardstick MiB
    if [ "$2" = "not reached" ]; then
        row "$1" "$2" "$3 MiB" "" - "<= +40 MiB"
    else
        row "$1" "$2" "$3" MiB "+$(($2 - $3))" "<= +40 MiB"
    fi
}

# Settings for a run of activity N alone (0: all of them), as a parent would have left them.
activities() { # N
    echo --set setup_7=true
    for k in $(seq 18); do
        echo --set "options_$k=$([ "$1" = 0 ] || [ "$k" = "$1" ] && echo true || echo false)"
    done
}

# The scripted play of the memory rows: a child who knows every answer plays ten questions of
# each activity alone, and one who plays all of them until fifty stamps are printed. The scripts
# are written once, headless and undrawn; replayed with --drawn they play the same game.
echo "writing the scripted play (bench/autoplay.py) ..."
# The fifty stamps take longest: the activities are written beside them, one after another.
# shellcheck disable=SC2046
bench/autoplay.py play "$GAME" "$WORK/play-0.txt" --stamps 50 $(activities 0) &
stamps_writer=$!
for n in $(seq 18); do
    # shellcheck disable=SC2046
    bench/autoplay.py play "$GAME" "$WORK/play-$n.txt" --questions 10 $(activities "$n")
done
wait $stamps_writer

# Peak memory of the scripted play of activity N drawn (0: the fifty stamps), after checking in
# its trace that it reached what it was written for; "not reached" otherwise.
peak_of_play() { # N
    local n=$1 goal kb
    if [ "$n" = 0 ]; then goal="--stamps 50"; else goal="--questions 10 --activity $n"; fi
    # shellcheck disable=SC2046
    kb=$(peak_of_run "$GAME" --headless --drawn $(activities "$n") --script "$WORK/play-$n.txt" \
        --trace "$WORK/trace-$n.jsonl")
    # shellcheck disable=SC2086
    if bench/autoplay.py check "$WORK/trace-$n.jsonl" $goal >"$WORK/reached-$n.txt"; then
        echo "$kb" >"$WORK/peak-$n.txt"
    else
        echo "not reached" >"$WORK/peak-$n.txt"
    fi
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
    lo=() go=()
    for _ in $(seq 11); do
        lo+=("$(launch baseline "$WORK/yardstick")")
        go+=("$(launch Kolirama $(game))")
    done
    l=$(printf '%s\n' "${lo[@]}" | median)
    g=$(printf '%s\n' "${go[@]}" | median)
    row "launch to window" "$g" "$l" s "$(awk -v a="$g" -v b="$l" 'BEGIN {printf "%.2f", a / b}')" "keep (0.05 s before)"
    ly=$(peak_over 8 "$WORK/yardstick")
    mm=$(peak_over 12 $(game))
    mem_row "peak memory, boot to menu" "$mm" "$ly"
    # Two drawn runs at a time: each process's own peak is what counts.
    for n in $(seq 1 2 18); do
        peak_of_play "$n" &
        beside=$!
        peak_of_play $((n + 1))
        wait $beside
    done
    qq=0 each=""
    for n in $(seq 18); do
        kb=$(cat "$WORK/peak-$n.txt")
        if [ "$kb" = "not reached" ]; then
            echo "    activity $n not reached: $(cat "$WORK/reached-$n.txt")"
            qq=$kb each="$each $n:-"
        else
            [ "$qq" != "not reached" ] && [ "$kb" -gt "$qq" ] && qq=$kb
            each="$each $n:$kb"
        fi
    done
    mem_row "peak memory, ten questions of every activity (drawn)" "$qq" "$ly"
    echo "    peak MiB per activity:$each"
    peak_of_play 0
    echo "    $(cat "$WORK/reached-0.txt")"
    mem_row "peak memory, stamp board with 50 stamps (drawn)" "$(cat "$WORK/peak-0.txt")" "$ly"
done
echo "---"
if [ -f "$BUILD/CPackConfig.cmake" ]; then
    cpack -G DEB -B "$WORK/package" --config "$BUILD/CPackConfig.cmake" >/dev/null 2>&1
    bytes=$(stat -c %s "$WORK"/package/*.deb)
    row "the Debian package" "$(awk -v b="$bytes" 'BEGIN {printf "%.2f MB", b / 1e6}')" - "" - "keep (13.95 MB before)"
fi
