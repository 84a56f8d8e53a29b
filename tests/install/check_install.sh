#!/usr/bin/env bash
# The installed game: installs the build into a staging folder (never onto this machine), plays the
# screenshot tour with the installed program and compares its trace with the build folder's;
# validates the desktop entry, the metainfo and the icons; builds the Debian package and has
# lintian check it.
# usage: check_install.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
build=$1 source=$2 version=$3
work=$(mktemp -d)
# Installing and packaging write the build folder's install_manifest.txt: the one a real install
# left there (the list of files to take away again) comes back as it was.
manifest="$build/install_manifest.txt"
if [ -e "$manifest" ]; then cp -p "$manifest" "$work/install_manifest.txt"; fi
restore() {
    if [ -e "$work/install_manifest.txt" ]; then mv -f "$work/install_manifest.txt" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
}
trap restore EXIT
fail() { echo "check_install: $*" >&2; exit 1; }

# A prefix the build never heard of: the program must find its assets beside itself.
stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /opt/kolirama >/dev/null
prefix="$stage/opt/kolirama"
game="$prefix/bin/kolirama"
[ -x "$game" ] || fail "no program in bin/"
[[ "$(file -b "$game")" == *", stripped"* ]] || fail "the installed program is not stripped: $(file -b "$game")"
for debian_only in share/doc share/lintian; do
    [ ! -e "$prefix/$debian_only" ] || fail "$debian_only/ was installed into the prefix; only the package has it"
done

[ "$("$game" --version)" = "kolirama $version" ] || fail "--version says \"$("$game" --version)\""

tour() {  # tour PROGRAM FOLDER: plays the tour in FOLDER (its screenshots land there)
    mkdir -p "$2"
    (cd "$2" && "$1" --headless --seed 3 --window 960x540 --set setup_7=true --set options_sound=true --set options_1=true --set options_7=true \
        --script "$source/docs/screenshots/tour.txt" --trace trace.jsonl) || fail "$1 did not play the tour"
}
tour "$game" "$work/installed"
tour "$build/host/desktop/kolirama" "$work/built"
grep -q '"ev":"scene","name":"GameLayer"' "$work/installed/trace.jsonl" || fail "the installed tour never reached a question"
cmp -s "$work/installed/trace.jsonl" "$work/built/trace.jsonl" ||
    { diff "$work/built/trace.jsonl" "$work/installed/trace.jsonl" | head -20 >&2; fail "the installed tour played differently"; }
[ -s "$work/installed/stamp_printed.png" ] || fail "the installed tour drew no screenshot"

share="$prefix/share"
desktop-file-validate "$share/applications/com.quillmoss.kolirama.desktop" || fail "desktop entry"
# The screenshot links point at the publisher's site, which this machine need not reach.
appstreamcli validate --no-net --pedantic "$share/metainfo/com.quillmoss.kolirama.metainfo.xml" >/dev/null ||
    { appstreamcli validate --no-net --pedantic "$share/metainfo/com.quillmoss.kolirama.metainfo.xml" >&2; fail "metainfo"; }
for size in 16 22 24 32 48 64 128 256 512; do
    icon="$share/icons/hicolor/${size}x${size}/apps/com.quillmoss.kolirama.png"
    [ "$(file -b "$icon" | grep -o "$size x $size")" = "$size x $size" ] || fail "icon $size: $(file -b "$icon")"
done
[ -s "$share/icons/hicolor/scalable/apps/com.quillmoss.kolirama.svg" ] || fail "no scalable icon"
[ ! -e "$share/kolirama/review" ] || fail "the review sheets were installed"

cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null || fail "cpack"
deb=$(ls "$work/package"/kolirama_"$version"_*.deb)
contents=$(dpkg-deb -c "$deb")
for debian_only in usr/share/doc/kolirama/copyright usr/share/lintian/overrides/kolirama; do
    grep -q " \./$debian_only\$" <<<"$contents" || fail "the package lacks $debian_only"
done
lintian --fail-on error,warning --tag-display-limit 0 "$deb" || fail "lintian finds faults in $(basename "$deb")"
echo "check_install: installed, toured, validated and packaged $(basename "$deb")"
