#!/usr/bin/env bash
# The game side by side with the SDL yardstick (bench/yardstick.c: 60 alpha-blended 96-px sprites
# over a background of the window's size, at 60 frames a second), in one sitting under Xvfb, on
# SDL's software renderer and on OpenGL (Mesa's software GL here), at 960x540, 1280x720, 1920x1080
# and 2560x1440. Run by hand, not in CI:
#
#   bench/side_by_side.sh [BUILD_DIR]        (default build/, from cmake --preset default)
#
# Every row prints the game's figure, the yardstick's, their ratio, the goal and "met" or "not
# met". CPU is the process's user + system time from /proc over the same span (not wall time: the
# machine may be busy with other work), the median of three runs; the game and the yardstick run
# at the same time, each pinned to cores of its own (GAME_CPUS, YARD_CPUS). Memory is the peak
# resident size (VmHWM); its growth per megapixel of window is the slope of the main menu's peak
# from 960x540 to 2560x1440. The painted and changed pixels of the main menu come from headless
# runs drawn into a window by each renderer (--drawn): the trace's painted pixels and frames over
# 84 frames, against the pixels in which screenshots of those frames differ (bench_changed_pixels).
# The memory rows of play run the game headless with --drawn: the real scenes, played by
# bench/autoplay.py's scripts as fast as the machine goes (ten questions of each activity alone;
# all of them until fifty stamps are printed), every changed frame drawn into the window by the
# renderer under test (sounds are recorded, not decoded, there); each run's trace must show it
# reached what it was written for. The cost of a question as play goes on is bench_question_cost's:
# 1000 questions undrawn (median of three), 250 drawn. Launch is the time from the start to the window on the screen, the median of eleven.
# Needs Xvfb, xdotool, cc and python3 (scripts/packages.txt); cpack for the package row.
set -eu
cd "$(dirname "$0")/.."
BUILD=${1:-build}
GAME=$BUILD/host/desktop/kolirama
[ -x "$GAME" ] || { echo "no $GAME: build first (cmake --preset default && cmake --build build)" >&2; exit 1; }
for tool in Xvfb xdotool cc python3 taskset; do
    command -v $tool >/dev/null || { echo "needs $tool (see scripts/packages.txt)" >&2; exit 1; }
done
GAME_CPUS=${GAME_CPUS:-2,3}
YARD_CPUS=${YARD_CPUS:-4,5}
SIZES="960x540 1280x720 1920x1080 2560x1440"
MENU_SPAN=15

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
Xvfb :$DISPLAY_NUMBER -screen 0 2560x1440x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB=$!
export DISPLAY=:$DISPLAY_NUMBER SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0
sleep 1
TICKS=$(getconf CLK_TCK)

cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
peak() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
stop() { kill "$1" 2>/dev/null || true; wait "$1" 2>/dev/null || true; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", (b > 0 ? a / b : 0)}'; }
# "met" when the figure is at most the goal.
verdict() { awk -v a="$1" -v b="$2" 'BEGIN {print (a + 0 <= b + 0 ? "met" : "not met")}'; }

# Starts a program pinned to `cpus`, waits `settle` seconds, optionally clicks a point of the
# game's window, and prints the CPU seconds of the next `span` seconds and the peak memory in KiB.
cpu_over() { # cpus settle span click-x click-y command...
    local cpus=$1 settle=$2 span=$3 x=$4 y=$5
    shift 5
    taskset -c "$cpus" "$@" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"
    if [ "$x" != - ]; then
        xdotool search --onlyvisible --name '^Kolirama$' mousemove --window %1 "$x" "$y" click 1
        sleep 4
    fi
    local before after kb
    before=$(cpu $pid)
    sleep "$span"
    after=$(cpu $pid)
    kb=$(peak $pid)
    stop $pid
    awk -v t=$((after - before)) -v hz="$TICKS" -v kb="$kb" 'BEGIN {printf "%.2f %d\n", t / hz, kb}'
}

# Peak memory (MiB) of a headless run drawn into a window, polled until it ends.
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

row() { # what, game figure, yardstick figure, ratio, goal, verdict
    printf '%-56s %11s %11s %7s   goal %-15s %s\n' "$1" "$2" "$3" "$4" "$5" "$6"
}

# Settings for a run of activity N alone (0: all of them), as a parent would have left them.
activities() { # N
    echo --set setup_7=true
    for k in $(seq 18); do
        echo --set "options_$k=$([ "$1" = 0 ] || [ "$k" = "$1" ] && echo true || echo false)"
    done
}

# The scripted play of the memory rows: a child who knows every answer plays ten questions of each
# activity alone, and one who plays all of them until fifty stamps are printed. The scripts are
# written once, headless and undrawn; replayed with --drawn they play the same game.
echo "writing the scripted play (bench/autoplay.py) ..."
# shellcheck disable=SC2046
bench/autoplay.py play "$GAME" "$WORK/play-0.txt" --stamps 50 $(activities 0) >/dev/null &
writers=$!
for n in $(seq 18); do
    # shellcheck disable=SC2046
    bench/autoplay.py play "$GAME" "$WORK/play-$n.txt" --questions 10 $(activities "$n") >/dev/null
done
wait $writers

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

mem_row() { # what, game MiB (or "not reached"), yardstick MiB
    if [ "$2" = "not reached" ]; then
        row "$1" "$2" "$3 MiB" - "<= +30 MiB" "not met"
    else
        row "$1" "$2 MiB" "$3 MiB" "+$(($2 - $3))" "<= +30 MiB" "$(verdict $(($2 - $3)) 30)"
    fi
}

# The main menu's goal against the yardstick on a renderer at a size.
menu_goal() { # renderer size
    if [ "$1" = opengl ]; then
        echo 0.9
    else
        case $2 in 960x540 | 1280x720) echo 0.6 ;; *) echo 1.0 ;; esac
    fi
}

echo "Kolirama side by side with the SDL yardstick, $(date -u '+%Y-%m-%d %H:%M UTC'), commit" \
    "$(git rev-parse --short HEAD 2>/dev/null || echo unknown), $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg),"
echo "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'); game on cores $GAME_CPUS," \
    "yardstick on $YARD_CPUS; CPU = user + system time, median of 3"
printf '%-56s %11s %11s %7s\n' "" game yardstick ratio
for renderer in software opengl; do
    export SDL_RENDER_DRIVER=$renderer
    echo "--- $renderer"
    declare -A game_kb=() yard_kb=()
    for size in $SIZES; do
        menu=() loop=() gkb=() ykb=()
        for _ in 1 2 3; do
            BASELINE_SIZE=$size cpu_over "$YARD_CPUS" 3 "$MENU_SPAN" - - "$WORK/yardstick" >"$WORK/yard.txt" &
            beside=$!
            read -r m k < <(cpu_over "$GAME_CPUS" 7 "$MENU_SPAN" - - $(game) --window "$size")
            wait $beside
            read -r l yk <"$WORK/yard.txt"
            menu+=("$m") loop+=("$l") gkb+=("$k") ykb+=("$yk")
        done
        m=$(printf '%s\n' "${menu[@]}" | median)
        l=$(printf '%s\n' "${loop[@]}" | median)
        game_kb[$size]=$(printf '%s\n' "${gkb[@]}" | median)
        yard_kb[$size]=$(printf '%s\n' "${ykb[@]}" | median)
        r=$(ratio "$m" "$l")
        g=$(menu_goal $renderer "$size")
        row "main menu, CPU over $MENU_SPAN s, $size" "$m s" "$l s" "$r" "<= $g" "$(verdict "$r" "$g")"
    done
    # Growth of the main menu's peak memory per megapixel of window.
    slope() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.1f", (b - a) / 1024 / ((2560 * 1440 - 960 * 540) / 1e6)}'; }
    gs=$(slope "${game_kb[960x540]}" "${game_kb[2560x1440]}")
    ys=$(slope "${yard_kb[960x540]}" "${yard_kb[2560x1440]}")
    row "main menu, peak memory growth per Mpx of window" "$gs MiB" "$ys MiB" "$(ratio "$gs" "$ys")" \
        "<= yardstick's" "$(verdict "$gs" "$ys")"
    echo "    main menu peak MiB, game / yardstick:$(for s in $SIZES; do
        printf ' %s %d/%d' "$s" $((game_kb[$s] / 1024)) $((yard_kb[$s] / 1024))
    done)"

    wait20=() loop20=()
    for _ in 1 2 3; do
        cpu_over "$YARD_CPUS" 2 20 - - "$WORK/yardstick" >"$WORK/yard.txt" &
        beside=$!
        # The play button of the main menu, in window pixels; the question then waits for a tap.
        read -r w _ < <(cpu_over "$GAME_CPUS" 6.5 20 524 360 $(game))
        wait $beside
        read -r l _ <"$WORK/yard.txt"
        wait20+=("$w") loop20+=("$l")
    done
    w=$(printf '%s\n' "${wait20[@]}" | median)
    l=$(awk -v b="$(printf '%s\n' "${loop20[@]}" | median)" 'BEGIN {printf "%.2f", b / 20}')
    r=$(ratio "$w" "$l")
    row "question waiting for a tap, CPU over 20 s (vs loop's 1 s)" "$w s" "$l s" "$r" "<= 1" "$(verdict "$r" 1)"

    lo=() go=()
    for _ in $(seq 11); do
        lo+=("$(launch baseline "$WORK/yardstick")")
        go+=("$(launch Kolirama $(game))")
    done
    l=$(printf '%s\n' "${lo[@]}" | median)
    g=$(printf '%s\n' "${go[@]}" | median)
    r=$(ratio "$g" "$l")
    row "launch to window" "$g s" "$l s" "$r" "<= 1.25" "$(verdict "$r" 1.25)"

    ly=$((yard_kb[1280x720] / 1024))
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
unset SDL_RENDER_DRIVER

for renderer in software opengl; do
    export SDL_RENDER_DRIVER=$renderer
    echo "--- the main menu headless, drawn into a window by the $renderer renderer"
    for size in $SIZES; do
        # The main menu after 8 s, then 84 frames (two pulses) with a screenshot of each and of the
        # one before them.
        printf 'wait 8\n' >"$WORK/menu-a.txt"
        {
            echo "wait 8"
            for i in $(seq -w 0 84); do
                echo "screenshot $WORK/shot-$i.png"
                [ "$i" = 84 ] || echo "wait 0.01"
            done
        } >"$WORK/menu-b.txt"
        frames_of() { grep '"ev":"frames"' "$1" | sed 's/.*"drawn":\([0-9]*\),"pixels":\([0-9]*\).*/\1 \2/'; }
        "$GAME" --headless --drawn --window "$size" --store "$(mktemp -d "$WORK/store-XXXXXX")" --script "$WORK/menu-a.txt" \
            --trace "$WORK/menu-a.jsonl" >/dev/null 2>&1
        "$GAME" --headless --drawn --window "$size" --store "$(mktemp -d "$WORK/store-XXXXXX")" --script "$WORK/menu-b.txt" \
            --trace "$WORK/menu-b.jsonl" >/dev/null 2>&1
        read -r fa pa < <(frames_of "$WORK/menu-a.jsonl")
        read -r fb pb < <(frames_of "$WORK/menu-b.jsonl")
        read -r changed_frames changed_pixels < <("$BUILD/bench/bench_changed_pixels" "$WORK"/shot-*.png |
            sed 's/.*: \([0-9]*\) changed, \([0-9]*\) pixels changed per frame.*/\1 \2/')
        rm -f "$WORK"/shot-*.png
        painted_frames=$((fb - fa))
        painted=$(awk -v p=$((pb - pa)) 'BEGIN {printf "%.0f", p / 84}')
        row "main menu, frames painted of 84 / frames changed, $size" "$painted_frames" "$changed_frames" \
            "$(ratio "$painted_frames" "$changed_frames")" "<= 1" "$(verdict "$painted_frames" "$changed_frames")"
        r=$(ratio "$painted" "$changed_pixels")
        row "main menu, pixels painted / changed per frame, $size" "$painted" "$changed_pixels" "$r" "<= 2" \
            "$(verdict "$r" 2)"
    done
done
unset SDL_RENDER_DRIVER

echo "--- the cost of a question as play goes on (bench_question_cost: every activity, a stamp at every board)"
# CPU ms per question of questions 11-100 and 501-1000 of a run undrawn (every frame still built
# and compared); median of three.
span() { sed -n "s/^ *questions *$1- *$2: *\([0-9.]*\) ms.*/\1/p" "$WORK/questions.txt"; }
early=() late=()
for _ in 1 2 3; do
    taskset -c "$GAME_CPUS" "$BUILD/bench/bench_question_cost" --undrawn 1000 >"$WORK/questions.txt"
    early+=("$(span 11 100)")
    late+=("$(span 501 1000)")
done
e=$(printf '%s\n' "${early[@]}" | median)
l=$(printf '%s\n' "${late[@]}" | median)
r=$(ratio "$l" "$e")
row "CPU per question undrawn, questions 501-1000 / 11-100" "$l ms" "$e ms" "$r" "<= 1.25 (flat)" "$(verdict "$r" 1.25)"
# Drawn by the software renderer (the frames painted too), once: 250 questions.
taskset -c "$GAME_CPUS" "$BUILD/bench/bench_question_cost" 250 >"$WORK/questions.txt"
e=$(span 11 100)
l=$(span 101 250)
r=$(ratio "$l" "$e")
row "CPU per question drawn, questions 101-250 / 11-100" "$l ms" "$e ms" "$r" "<= 1.25 (flat)" "$(verdict "$r" 1.25)"

echo "--- engine benchmarks (Google Benchmark, 1280x720)"
taskset -c "$GAME_CPUS" "$BUILD/bench/bench_engine_frame" --benchmark_filter=none 2>/dev/null | sed 's/^/    /'
taskset -c "$GAME_CPUS" "$BUILD/bench/bench_idle_frames" --benchmark_filter=none 2>/dev/null | sed 's/^/    /'

echo "---"
if [ -f "$BUILD/CPackConfig.cmake" ]; then
    cpack -G DEB -B "$WORK/package" --config "$BUILD/CPackConfig.cmake" >/dev/null 2>&1
    bytes=$(stat -c %s "$WORK"/package/*.deb)
    mb=$(awk -v b="$bytes" 'BEGIN {printf "%.2f", b / 1e6}')
    row "the Debian package" "$mb MB" - - "< 15 MB" "$(verdict "$mb" 14.999)"
fi
