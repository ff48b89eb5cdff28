#!/usr/bin/env python3
"""Writes the user-file harness's regression inputs: each of the player's three
files holding its seed, as every kind of entry (a regular file, none, a folder,
a pipe, a link out of the folder, a file too large), with two writes.

The harness takes its choices from the end of the input, last byte first:
the file, the kind of entry, the number of writes, then for each write the
name and the value's length and characters; the rest, at the front, is the file.
   fuzz/make_user_file_inputs.py tests/fixtures/hardening/fuzz/user_files
"""
import pathlib
import sys

FILES = ["display.ini", "progress.ini", "settings.ini"]
KINDS = {"regular": 0, "missing": 10, "folder": 11, "pipe": 12, "link-out": 13, "too-large": 14}
VALUE_CHARS = "0123456789ONOFFlevel.ini ;=[]\t\"'-"
# Name indexes of the harness's table: the file's own key, then a player's own note.
OWN_NAME = {"display.ini": 0, "progress.ini": 1, "settings.ini": 4}
NOTE = 7


def value_bytes(text):
    return [len(text)] + [VALUE_CHARS.index(c) for c in text]


def main():
    out = pathlib.Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    seeds = pathlib.Path(__file__).parent / "seeds" / "user_files"
    for index, name in enumerate(FILES):
        front = (seeds / name).read_bytes()
        for kind, pick in KINDS.items():
            # Read from the end: file, kind, steps, then each write's name, length, characters.
            choices = [index, pick, 2 - 1]
            choices += [OWN_NAME[name]] + value_bytes("2")
            choices += [NOTE] + value_bytes("ON; 12")
            (out / f"{name[:-4]}-{kind}.bin").write_bytes(front + bytes(reversed(choices)))


if __name__ == "__main__":
    main()
