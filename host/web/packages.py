#!/usr/bin/env python3
"""The packaged assets as the web page's packages, fetched in stages so that the first visit is
small: "start" (what the game reads before its first picture: the text table, the voice tables,
the maker's logo and its jingle), "core" (the atlases, the fonts, the effects, the music and the
English voices), "plain" (the other pictures at their own size) or "dense" (every picture at twice
the size, where the game shows those: it still reads the atlases at their own size for their
frames) and one "lang-XX" per language with the voices of that language (every language of
voices/ but English).

A package is one file: a 4-byte little-endian length, that many bytes of JSON naming its files
([[path, size], ...] in order), then the files' bytes one after the other. Each is written beside a
gzip copy (NAME.pack.gz), which the page prefers. The voices' review sheets and the MANIFEST stay
out: the game reads neither.

    packages.py ASSETS_DIR OUT_DIR
"""
import gzip
import json
import os
import struct
import sys

START = {"kolirama.j", "sounds/qmtag.mp3"} | {
    folder + "images/" + name
    for folder in ("", "2x/")
    for name in ("qm_logo.png", "qm_logo_1.png", "qm_logo_preschool.png", "copyright.png")
}
LEFT_OUT = ("MANIFEST", "review/")


def package_of(path, languages):
    if path.startswith(LEFT_OUT):
        return None
    if path in START or path.startswith("voices/"):
        return "start"
    if path.startswith("sounds/") and path[9:10] == "_" and path[7:9] in languages:
        return "lang-" + path[7:9]
    if path.startswith("2x/"):
        return "dense"
    if path.startswith("images/"):
        return "plain"
    return "core"


def write(out_dir, name, assets_dir, paths):
    index = json.dumps([[p, os.path.getsize(os.path.join(assets_dir, p))] for p in paths]).encode()
    parts = [struct.pack("<I", len(index)), index]
    for p in paths:
        with open(os.path.join(assets_dir, p), "rb") as f:
            parts.append(f.read())
    data = b"".join(parts)
    for file, body in ((name + ".pack", data), (name + ".pack.gz", gzip.compress(data, 9, mtime=0))):
        # Replaced whole, so that a page served meanwhile never reads half a package.
        target = os.path.join(out_dir, file)
        with open(target + ".tmp", "wb") as f:
            f.write(body)
        os.replace(target + ".tmp", target)


def main():
    assets_dir, out_dir = sys.argv[1], sys.argv[2]
    languages = {n[:-4] for n in os.listdir(os.path.join(assets_dir, "voices")) if n.endswith(".tsv")} - {"en"}
    packages = {}
    for top, dirs, files in os.walk(assets_dir):
        dirs.sort()
        for file in sorted(files):
            path = os.path.relpath(os.path.join(top, file), assets_dir).replace(os.sep, "/")
            name = package_of(path, languages)
            if name:
                packages.setdefault(name, []).append(path)
    missing = START - set(packages.get("start", []))
    if missing:
        sys.exit("packages.py: the first stage lacks " + ", ".join(sorted(missing)))
    os.makedirs(out_dir, exist_ok=True)
    for name, paths in packages.items():
        write(out_dir, name, assets_dir, paths)
    with open(os.path.join(out_dir, "packages.txt"), "w") as f:
        f.write("".join(name + "\n" for name in sorted(packages)))


if __name__ == "__main__":
    main()
