#!/usr/bin/env python3
"""Writes tests/fixtures/hardening/fuzz/profile/level_edits.bin (see the README there)."""
import sys
import os
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
from encode_input import Choices
SANE = "ABCDEGINPRSTXYZabcegnrstxz0123456789_.- "
WILD = "[]=;\"' \t\r\n\f\v\xEF\xBB\xBF\xE9\xFF" "AaBbGEN01"
SECTIONS = ["GEN", "SPRITE1", "BG1", "COL1", "gen", "A b"]
KEYS = ["NAME", "NEXT", "TYPE", "LEFT", "DESC", "k"]
c = Choices()
steps = [
  ("w", "GEN", "DESC", "A\r\n[B]\r\nE=1\r\n", False, None),
  ("w", "SPRITE1", "TYPE", "ABC", True, 40),
  ("w", "SPRITE1", "LEFT", "ABCDEGINPR", True, 30),
  ("w", "A b", "k", "x", True, None),
  ("r", "gen", "DESC"),
]
c.int(0, 7, 1)
c.int(1, 10, len(steps))
for s in steps:
    c.bool(s[0] == "w")
    c.int(0, 3, 0); c.int(0, 5, SECTIONS.index(s[1]))
    c.int(0, 3, 0); c.int(0, 5, KEYS.index(s[2]))
    if s[0] == "w":
        _, sec, key, value, sane, times = s
        chars = SANE if sane else WILD
        c.bool(sane)
        c.int(0, 24, len(value))
        for ch in value:
            c.int(0, len(chars) - 1, chars.index(ch))
        if times:
            c.int(0, 7, 0); c.int(1, 40, times)
        else:
            c.int(0, 7, 1)
        c.int(0, 15, 1)
front = open(os.path.join(here, "../tests/fixtures/hardening/full_level.ini"), "rb").read()
open(os.path.join(here, "../tests/fixtures/hardening/fuzz/profile/level_edits.bin"), "wb").write(c.build(front))
