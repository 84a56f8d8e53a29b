#!/usr/bin/env bash
# The Android host bridge on a real Java VM: compiles the Java host classes and the driver, then
# plays three starts of the game library: a full host, a host class without its methods and an
# activity without openURL, and no host class at all.
# usage: run_bridge_test.sh LIBRARY ASSETS LINK SANITIZED
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
library=$1 assets=$2 link=$3 sanitized=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

javac -d "$work/host" "$here"/java/BridgeTest.java "$here"/java/com/quillmoss/*/*.java
javac -d "$work/missing" "$here"/missing/com/quillmoss/*/*.java
cp -r "$work/host" "$work/noclass"
rm -r "$work/noclass/com/quillmoss/kolirama"

# The full host reads the assets out of one archive, as an Android package holds them in assets/.
(cd "$(dirname "$assets")" && cmake -E tar cf "$work/game.apk" --format=zip "$(basename "$assets")")

if [ "$sanitized" = ON ]; then
    # The sanitizers' runtime must be in the process before the library; the VM's own signals
    # (it catches SIGSEGV on purpose) and its memory are not ours to judge.
    export LD_PRELOAD="$(g++ -print-file-name=libasan.so) $(g++ -print-file-name=libubsan.so)"
    export ASAN_OPTIONS="detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:use_sigaltstack=0"
fi

# The three starts play side by side (each waits for the game's real time); each keeps its output.
run() {  # run NAME MODE CLASSPATH ASSETS
    mkdir -p "$work/files-$1"
    java -Xss2m -cp "$3" BridgeTest "$2" "$library" "$4" "$work/files-$1" "$link" >"$work/$1.log" 2>&1
}
run host host "$work/host" "$work/game.apk" & host=$!
run methods missing "$work/missing:$work/host" "$assets" & methods=$!
run noclass missing "$work/noclass" "$assets" & noclass=$!
status=0
for name in host methods noclass; do
    if ! wait "${!name}"; then
        echo "--- $name failed:"; cat "$work/$name.log"; status=1
    else
        tail -1 "$work/$name.log"
    fi
done
exit $status
