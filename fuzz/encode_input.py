#!/usr/bin/env python3
"""Writes a fuzz input by hand: a file for the front, and the choices a harness
will draw, in the order it draws them, encoded at the end the way
fuzz/data_provider.h reads them. For readable regression fixtures.

    from encode_input import Choices
    c = Choices()
    c.int(0, 7, 1)        # a number drawn from [0, 7]
    open("x", "wb").write(c.build(b"[GEN]\\r\\n"))
"""


class Choices:
    def __init__(self):
        self.drawn = []  # bytes in the order they are drawn (from the end)

    def int(self, lo, hi, value):
        rng = hi - lo
        v = value - lo
        assert 0 <= v <= rng
        n = 0
        while n < 8 and (rng >> (8 * n)) > 0:
            n += 1
        # drawn first = most significant
        self.drawn += [(v >> (8 * (n - 1 - i))) & 0xFF for i in range(n)]

    def bool(self, value):
        self.int(0, 1, 1 if value else 0)

    def build(self, front: bytes) -> bytes:
        return front + bytes(reversed(self.drawn))
