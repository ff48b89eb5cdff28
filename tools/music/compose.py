#!/usr/bin/env python3
"""Writes the level music as Standard MIDI Files (Python 3 stdlib only).

    python3 tools/music/compose.py [--stems FOLDER] [OUTPUT_FOLDER]

--stems also writes each piece's tune alone and the rest alone (farmN-melody.mid,
farmN-rest.mid), to measure the tune against its backing.

Original pieces for General MIDI instruments, from the gentle first
level to the hardest last ones. Each is a whole number of bars at one tempo,
starts on its downbeat and ends where it began, so the game's repeat joins
the end to the beginning; every note ends inside the last bar.

  farm1.mid  Morning Pasture         F major, 3/4, gentle: flute, nylon guitar, warm pad, harp
  farm2.mid  Hay Wagon               G major, 4/4, cheerful: fiddle, banjo, guitar, brushes
  farm3.mid  Dusk on the Fence Line  D minor, 4/4, uneasy: clarinet, oboe, pizzicato, timpani
  farm4.mid  The Wolves Are Coming   E minor, 4/4, hard: distorted guitars, bass, drums, brass
  farm5.mid  Last Stand at the Barn  C minor, 4/4, hardest: double kick, brass, choir, lead guitar

Five more, so that each campaign level has a piece of its own:

  farm6.mid  Pig Pen Polka           C major, 2/4, merry: clarinet, accordion, tuba, glockenspiel
  farm7.mid  Wheat in the Wind       D major, 3/4, lilting: pennywhistle, fiddle, guitar, shaker
  farm8.mid  Moonlit Howl            A minor, 4/4, eerie: celesta, glockenspiel, strings, cello, choir, timpani rolls
  farm9.mid  Into the Hollow         D minor, 4/4, tense: string ostinato, horn calls, low toms
  farm10.mid Siege at Sundown        B minor, 4/4, driving: an orchestral charge, galloping strings, trumpets, timpani

And a quiet one for the title screen, after its jingle:

  title.mid  Under the Old Barn      C major, 4/4, quiet: music box, harp, soft pad, bass
"""

import math
import os
import random
import sys

DIVISION = 480  # ticks per quarter note
DRUMS = 9

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
DURATIONS = {"w": 4.0, "h": 2.0, "q": 1.0, "e": 0.5, "s": 0.25}


def key_of(name):
    """'C4' is 60; sharps with '#', flats with 'b': 'F#5', 'Bb4'."""
    letter, rest = name[0], name[1:]
    semis = NOTE_NAMES[letter]
    while rest and rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + semis


def ticks_of(d):
    dotted = d.endswith(".")
    beats = DURATIONS[d.rstrip(".")]
    return int(DIVISION * beats * (1.5 if dotted else 1.0))


CHORDS = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "5": (0, 7, 12), "dim": (0, 3, 6),
}


def chord(name, octave=4):
    """'F', 'Dm', 'C7', 'Bb', 'F#m'; the root in the given octave."""
    i = 1
    while i < len(name) and name[i] in "#b":
        i += 1
    root, quality = name[:i], name[i:]
    base = key_of(root + str(octave))
    return [base + s for s in CHORDS[quality]]


# How much louder than written a piece plays, in dB; each piece sets its own.
# Volume and velocity both follow General MIDI's 40 log10 curve.
LEVEL_DB = [0.0]
TRIM_DB = [0.0]


def louder(value, db=0.0):
    return max(1, min(127, int(round(value * 10 ** ((LEVEL_DB[0] + TRIM_DB[0] + db) / 40)))))


# ---------------------------------------------------------------- the play-through
#
# Each piece is written twice over before it loops: the second time through,
# the backing plays other patterns, the harmony moves faster at phrase ends,
# and a two-bar break leaves the tune and the bass alone. The drums fill the
# last beat of every eight bars. Everyone plays a few ms off the grid and with
# a player's spread of velocity.

class Form:
    passes = 2
    current = 0                # which time through is being written
    tempo, beats = 120, 4      # of the piece being written
    breaks = []                # (start, end) ticks where only the keepers play
    fills = []                 # (start, end) ticks where the drums' pattern gives way to a fill
    keep = set()               # tracks that play through a break: the tune and the bass
    melody = set()             # the tracks that carry the tune
    backing_db = 0.0           # the backing's level against the tune
    air_db = 0.0               # the air layer's lift over the kit it shares a channel with
    timing_ms = 4.0            # spread of note starts off the grid (standard deviation)
    velocity_spread = 10       # either way


# The tune's tracks, and the backing's level under it (by measure: a render
# of the tune alone is within 3 LU of a render of the rest).
MELODY = {
    "farm1.mid": ({"Flute", "Harp"}, 3.8),
    "farm2.mid": ({"Fiddle"}, 5.3),
    "farm3.mid": ({"Clarinet", "Oboe"}, 3.8),
    "farm4.mid": ({"Lead"}, -2.8),
    "farm5.mid": ({"Lead", "Brass"}, -5.2),
    "farm6.mid": ({"Clarinet", "Glockenspiel"}, 3.2),
    "farm7.mid": ({"Pennywhistle", "Fiddle"}, 5.6),
    "farm8.mid": ({"Celesta", "Choir", "Glockenspiel"}, -14.1),
    "farm9.mid": ({"Horns", "Flute"}, 1.3),
    "farm10.mid": ({"Trumpets"}, -9.5),
    "title.mid": ({"Music box"}, -3.0),
}
LIFT = {f'farm{i}.mid': 5.0 for i in range(1, 11)}
LIFT.update({'farm1.mid': 8.5, 'farm2.mid': 7.0, 'farm3.mid': 11.0, 'farm4.mid': 6.5, 'farm5.mid': 12.0,
             'farm7.mid': 9.5, 'farm8.mid': 19.0, 'farm9.mid': 8.0})
# A whole piece's level after the lift, in the same dB as LEVEL_DB.
TRIM = {'farm1.mid': -1.31, 'farm2.mid': -1.9, 'farm3.mid': -1.31, 'farm4.mid': 0.85, 'farm5.mid': 1.98,
        'farm6.mid': -1.13, 'farm7.mid': -2.07, 'farm8.mid': 2.98, 'farm9.mid': 0.04, 'farm10.mid': 0.97}
BASSES = {"Bass", "Tuba", "Low strings", "Cello", "Contrabass"}


def variant(tick):
    """Which of three backing patterns a bar plays: it changes every eight
    bars, and the second time through starts on another."""
    return (tick // bars(1, Form.beats) // 8 + Form.current) % 3


def second_time():
    return Form.current == 1


def neighbour(name):
    """A chord sharing two tones with name, for a bar whose harmony moves on
    half-way: a major chord's relative minor, a minor chord's major a third under."""
    i = 1
    while i < len(name) and name[i] in "#b":
        i += 1
    root, quality = key_of(name[:i] + "4") % 12, name[i:]
    names = ["C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
    if quality.startswith("m") and not quality.startswith("maj"):
        return names[(root - 4) % 12]
    return names[(root - 3) % 12] + "m"


def bar_harmony(progression, i):
    """The chords of bar i as (fraction of the bar, name): one a bar, and the
    second time through two in the last bar of each four."""
    name = progression[i]
    if second_time() and i % 4 == 3 and i + 1 < len(progression):
        return [(0.0, name), (0.5, neighbour(name))]
    return [(0.0, name)]


class Track:
    def __init__(self, name, channel, program, volume=100, pan=64, reverb=40, chorus=0, seed=1):
        self.name, self.channel = name, channel
        # The backing's level against the tune: the one of the two that gives way is turned down.
        db = Form.backing_db
        db = min(0.0, -db) if name in Form.melody else min(0.0, db)
        # The air layer shares the kit's channel: the channel stands louder and the kit plays softer by as much.
        self.kit_db = 0.0
        if channel == DRUMS and name != "Air":
            raised = louder(volume, db + Form.air_db)
            self.kit_db = -40 * math.log10(raised / louder(volume, db))
            volume = raised
        else:
            volume = louder(volume, db)
        self.events = []  # (tick, order, bytes)
        self.rng = random.Random(seed + 1000 * Form.current)
        self.filling = False
        ch = channel
        if channel != DRUMS:
            self.control(0, 0, 0)
            self.events.append((0, 0, bytes([0xC0 | ch, program])))
        self.control(0, 7, volume)
        self.control(0, 10, pan)
        self.control(0, 91, reverb)
        self.control(0, 93, chorus)
        self.control(0, 64, 0)

    def control(self, tick, number, value):
        self.events.append((tick, 0, bytes([0xB0 | self.channel, number, value])))

    def note(self, tick, key, length, velocity, gate=0.92):
        if self.name not in Form.keep and any(a <= tick < b for a, b in Form.breaks):
            return
        if self.channel == DRUMS and not self.filling and any(a <= tick < b for a, b in Form.fills):
            return
        velocity = louder(velocity + self.rng.uniform(-Form.velocity_spread, Form.velocity_spread), self.kit_db)
        off = tick + max(10, int(length * gate))
        # A player's timing: a few ms either side, never before the start.
        ticks_per_ms = DIVISION * Form.tempo / 60000.0
        shift = int(round(max(-2.5, min(2.5, self.rng.gauss(0, 1))) * Form.timing_ms * ticks_per_ms))
        on = max(0, tick + shift)
        off = max(on + 10, off + shift)
        self.events.append((on, 2, bytes([0x90 | self.channel, key, velocity])))
        self.events.append((off, 1, bytes([0x80 | self.channel, key, 0])))

    def line(self, tick, text, velocity=80, gate=0.92, transpose=0, bars_long=None, beats=4):
        """Notes as 'C5:q D5:e r:e [C4,E4,G4]:h'; returns the tick after the last.
        With bars_long, checks that the line fills exactly that many bars."""
        start = tick
        for item in text.split():
            what, dur = item.rsplit(":", 1)
            length = ticks_of(dur)
            if what != "r":
                keys = what.strip("[]").split(",") if what.startswith("[") else [what]
                for k in keys:
                    self.note(tick, key_of(k) + transpose, length, velocity, gate)
            tick += length
        if bars_long is not None:
            assert tick - start == bars(bars_long, beats), \
                f"{self.name}: {(tick - start) / DIVISION} beats where {bars_long} bars of {beats} belong"
        return tick


def head(text, beats):
    """The opening of a line, as far as it fills that many beats."""
    out, total = [], 0.0
    for item in text.split():
        if total >= beats:
            break
        out.append(item)
        total += ticks_of(item.rsplit(":", 1)[1]) / DIVISION
    return " ".join(out)


def bars(n, beats):
    return int(n * beats * DIVISION)


TAKES = []  # what each time through wrote: (path, title, tempo, beats, bars, tracks)


def write_midi(path, title, tempo_bpm, beats_per_bar, total_bars, tracks):
    """Keeps one time through; play_through writes the piece."""
    TAKES.append((path, title, tempo_bpm, beats_per_bar, total_bars, tracks))
    return total_bars * beats_per_bar * 60.0 / tempo_bpm


def drum_fill(drums, tick, length, velocity=84):
    """Sixteenths over the snare and down the toms, growing louder."""
    s = DIVISION // 4
    drums.filling = True
    toms = [SNARE, SNARE, HIGH_TOM, MID_TOM, SNARE, MID_TOM, LOW_TOM, FLOOR_TOM]
    n = max(1, length // s)
    for i in range(n):
        drum(drums, tick + i * s, toms[(i * len(toms)) // n], velocity + (24 * i) // n)
    drum(drums, tick, KICK, velocity)
    drums.filling = False


# The air over each piece: a shaker (and a soft tambourine on the back beats)
# in eighths, so that at least 3 % of the music's energy lies over 5 kHz. Its velocity, by piece.
AIR = {'title.mid': 0, 'farm1.mid': 110, 'farm2.mid': 115, 'farm3.mid': 110, 'farm4.mid': 127 + 40, 'farm5.mid': 127 + 127,
       'farm6.mid': 120, 'farm7.mid': 125, 'farm8.mid': 85, 'farm9.mid': 127 + 127, 'farm10.mid': 127 + 127}
AIR_DEFAULT = 110
# Bars where the air thins to a soft shaker on the beats, under a tune too quiet to carry over it.
AIR_HUSHED = {'farm8.mid': (0, 8)}
# In a piece with a kit, dB the air stands over it.
AIR_OVER_KIT = {'farm4.mid': 2.0, 'farm9.mid': 4.0, 'farm10.mid': 7.5}


def air_track(name, total, beats):
    """A track on the drum channel with notes only: the piece's own drums, if
    any, keep the channel's volume and reverb."""
    air = Track("Air", DRUMS, 0, seed=77)
    air.events = []  # no controls
    level = AIR.get(name, AIR_DEFAULT)
    if level <= 0:
        return air
    eighth = DIVISION // 2
    # Past 127, a hi-hat and a triangle join in, for the pieces whose own loudness buries a shaker.
    extra = max(0, level - 127)
    level = min(level, 127)
    hushed = AIR_HUSHED.get(name, (0, 0))
    for i in range(total * beats * 2):
        tick = i * eighth
        if hushed[0] <= i // (2 * beats) < hushed[1]:
            if i % 2 == 0:
                air.note(tick, SHAKER_82, eighth, level * 0.7, gate=0.8)
            continue
        if extra:
            # Sixteenths on the hat, a triangle on the beats.
            for half in (0, 1):
                air.note(tick + half * eighth // 2, HAT, eighth // 2, extra if half == 0 else extra * 0.8, gate=0.8)
            if i % 2 == 0:
                air.note(tick, OPEN_TRIANGLE, eighth, extra * 0.8, gate=0.8)
        air.note(tick, SHAKER_82, eighth, level if i % 2 == 0 else level * 0.75, gate=0.8)
        if i % 2 == 0:
            air.note(tick, CABASA, eighth, level * 0.8, gate=0.8)
        if i % 4 == 2 and beats % 2 == 0:
            air.note(tick, TAMBOURINE, eighth, level * 0.7, gate=0.8)
    return air


def play_through(piece, out, stems=None):
    """Writes piece twice over as one file; returns its length in seconds. With
    stems, also writes the tune's tracks alone and the rest alone there."""
    # A first look for the piece's time and name.
    Form.current, Form.breaks, Form.fills, Form.keep, Form.melody, Form.backing_db = 0, [], [], set(), set(), 0.0
    TAKES.clear()
    piece(out)
    path, title, tempo, beats, total, _ = TAKES[0]
    melody, backing_db = MELODY[os.path.basename(path)]
    backing_db -= LIFT.get(os.path.basename(path), 0.0)
    TRIM_DB[0] = TRIM.get(os.path.basename(path), 0.0)
    Form.tempo, Form.beats = tempo, beats
    Form.melody, Form.keep, Form.backing_db = melody, melody | BASSES, backing_db
    Form.air_db = AIR_OVER_KIT.get(os.path.basename(path), 0.0)
    bar = bars(1, beats)
    takes = []
    for p in range(Form.passes):
        Form.current = p
        Form.breaks = [(8 * bar, 10 * bar)] if p == 1 else []
        Form.fills = [(b * bar + bar - DIVISION, (b + 1) * bar) for b in range(7, total, 8)]
        TAKES.clear()
        piece(out)
        tracks = TAKES[0][5] + [air_track(os.path.basename(path), total, beats)]
        # Only a piece with a kit of its own fills: a snare roll would break into a piece without drums.
        for t in TAKES[0][5]:
            if t.channel == DRUMS:
                for a, b in Form.fills:
                    drum_fill(t, a, b - a)
        takes.append(tracks)
    Form.current, Form.breaks, Form.fills, Form.air_db = 0, [], [], 0.0
    merged = takes[0]
    for p, tracks in enumerate(takes[1:], 1):
        shift = p * bars(total, beats)
        for whole, later in zip(merged, tracks):
            whole.events += [(tick + shift, order, b) for tick, order, b in later.events]
    TRIM_DB[0] = 0.0
    length = total * Form.passes
    write_file(path, title, tempo, beats, length, merged)
    if stems:
        base = os.path.join(stems, os.path.basename(path)[:-4])
        write_file(base + "-melody.mid", title, tempo, beats, length, [t for t in merged if t.name in melody])
        write_file(base + "-rest.mid", title, tempo, beats, length, [t for t in merged if t.name not in melody])
    return length * beats * 60.0 / tempo


def write_file(path, title, tempo_bpm, beats_per_bar, total_bars, tracks):
    end = bars(total_bars, beats_per_bar)
    for t in tracks:
        # A note played late may end a few ticks past the last one: it ends there.
        t.events = [(min(tick, end - 1) if tick < end + DIVISION // 8 and order == 1 else tick, order, b)
                    for tick, order, b in t.events]
    for t in tracks:
        for tick, _, _ in t.events:
            assert tick < end, f"{path}: {t.name} runs past the end ({tick} >= {end})"
    chunks = []
    conductor = [(0, 0, b"\xFF\x03" + vlq(len(title)) + title.encode("ascii")),
                 (0, 0, b"\xFF\x51\x03" + (60000000 // tempo_bpm).to_bytes(3, "big")),
                 (0, 0, bytes([0xFF, 0x58, 0x04, beats_per_bar, 2, 24, 8]))]
    chunks.append(track_chunk(conductor, end))
    for t in tracks:
        # The tune's tracks say so in their names, for the tools that measure it.
        name = ("Tune: " if t.name in Form.melody else "") + t.name
        named = [(0, -1, b"\xFF\x03" + vlq(len(name)) + name.encode("ascii"))] + t.events
        chunks.append(track_chunk(named, end))
    header = b"MThd" + (6).to_bytes(4, "big") + (1).to_bytes(2, "big") + len(chunks).to_bytes(2, "big") + \
        DIVISION.to_bytes(2, "big")
    with open(path, "wb") as f:
        f.write(header + b"".join(chunks))


def vlq(v):
    out = [v & 0x7F]
    v >>= 7
    while v:
        out.append(0x80 | (v & 0x7F))
        v >>= 7
    return bytes(reversed(out))


def track_chunk(events, end):
    data = bytearray()
    now = 0
    for tick, _, b in sorted(events, key=lambda e: (e[0], e[1])):
        data += vlq(tick - now) + b
        now = tick
    data += vlq(end - now) + b"\xFF\x2F\x00"
    return b"MTrk" + len(data).to_bytes(4, "big") + bytes(data)


# ---------------------------------------------------------------- accompaniment patterns

def arpeggio(track, tick, chord_keys, pattern, step, velocity, gate=0.9):
    v = variant(tick)
    if v == 1:
        pattern = pattern[:1] + pattern[1:][::-1]  # the same notes, coming down
    elif v == 2:
        pattern = [idx + len(chord_keys) if i % 2 else idx for i, idx in enumerate(pattern)]  # leaping
    for i, idx in enumerate(pattern):
        octave, which = divmod(idx, len(chord_keys))
        # Each note rings into the next, but never past the pattern's end.
        length = min(2, len(pattern) - i) * step
        track.note(tick + i * step, chord_keys[which] + 12 * octave, length, velocity * (1.1 if i == 0 else 1.0), gate)


def strum(track, tick, chord_keys, length, velocity, spread=12, gate=0.9):
    v = variant(tick)
    if v == 1:
        chord_keys = chord_keys[::-1]  # an up-stroke
    elif v == 2 and length >= DIVISION // 2:
        # Struck, then a lighter stroke half-way.
        half = length // 2
        for i, k in enumerate(chord_keys[::-1]):
            track.note(tick + half + i * spread // 2, k, half - i * spread // 2, velocity * 0.7, gate)
        length = half
    for i, k in enumerate(chord_keys):
        track.note(tick + i * spread, k, length - i * spread, velocity, gate)


def pad(track, start, names, bar, octave, velocity, gate=0.97):
    """Held chords, one per bar, voice-led: each voice moves to the nearest tone
    of the next chord, and a tone that stays is held over instead of struck
    again (fewer voices sounding, and smoother)."""
    gap = int(bar * (1 - gate))
    voices, held = None, []  # held: [key, start tick] per voice
    for i, name in enumerate(names):
        tick = start + i * bar
        tones = chord(name, octave)[:3]
        if voices is None:
            voices = tones
        else:
            classes = [t % 12 for t in tones]
            moved = []
            for v in voices:
                options = [k for k in range(v - 6, v + 7) if k % 12 in classes and k not in moved]
                moved.append(min(options, key=lambda k: (abs(k - v), k)))
            voices = moved
        for j, key in enumerate(voices):
            if j == len(held):
                held.append([key, tick])
            elif held[j][0] != key:
                track.note(held[j][1], held[j][0], tick - held[j][1] - gap, velocity, gate=1.0)
                held[j] = [key, tick]
    end = start + len(names) * bar
    for key, at in held:
        track.note(at, key, end - at - gap, velocity, gate=1.0)


# Each section's colour: the timekeepers change, the kick and the snare stay.
DRUM_COLOURS = [{}, {42: 51, 70: 42, 37: 39, 44: 51}, {42: 44, 70: 54, 45: 47, 43: 45}]


def drum(track, tick, key, velocity, length=DIVISION // 4):
    if not track.filling:
        key = DRUM_COLOURS[variant(tick)].get(key, key)
    track.note(tick, key, length, velocity, gate=0.9)


KICK, SIDESTICK, SNARE, CLAP, HAT, OPEN_HAT, PEDAL_HAT = 36, 37, 38, 39, 42, 46, 44
LOW_TOM, MID_TOM, HIGH_TOM, FLOOR_TOM = 45, 47, 50, 43
CRASH, RIDE, TAMBOURINE, SHAKER = 49, 51, 54, 70
CABASA, SHAKER_82, OPEN_TRIANGLE = 69, 82, 81


# ---------------------------------------------------------------- 1: Morning Pasture

def morning_pasture(out):
    LEVEL_DB[0] = 5.12
    beats, bar = 3, bars(1, 3)
    flute = Track("Flute", 0, 73, volume=96, pan=70, reverb=80, seed=11)
    guitar = Track("Nylon guitar", 1, 24, volume=90, pan=44, reverb=60, seed=12)
    strings = Track("Warm pad", 2, 89, volume=70, pan=84, reverb=90, seed=13)
    bass = Track("Bass", 3, 32, volume=88, pan=60, reverb=30, seed=14)
    harp = Track("Harp", 4, 46, volume=70, pan=96, reverb=90, seed=15)
    a_chords = ["F", "C", "Dm", "Bb", "F", "C", "F", "C"]
    a2_chords = ["F", "C", "Dm", "Bb", "Gm", "C", "F", "F"]
    b_chords = ["Bb", "F", "Gm", "Dm", "Bb", "F", "Gm", "C7"]
    a3_chords = ["F", "C", "Dm", "Bb", "F", "C", "F", "C7"]
    progression = a_chords + a2_chords + b_chords + a3_chords
    melody_a = ("A4:q C5:q F5:q E5:h. D5:q F5:q A5:q G5:h F5:q "
                "F5:q. E5:e C5:q E5:q D5:q C5:q A4:h. r:q G4:q Bb4:q")
    melody_a2 = ("A4:q C5:q F5:q G5:q. F5:e E5:q F5:q E5:q D5:q D5:h. "
                 "Bb4:q D5:q G5:q G5:q. F5:e E5:q F5:h. F5:h r:q")
    melody_b = ("D6:q C6:e Bb5:e A5:q C6:q A5:q F5:q G5:q Bb5:e A5:e G5:q A5:h F5:q "
                "F5:q G5:q Bb5:q A5:q. G5:e F5:q G5:q F5:q E5:q G5:q E5:q C5:q")
    melody_a3 = ("A4:q C5:q F5:q E5:h. D5:q F5:q A5:q G5:h F5:q "
                 "F5:q. E5:e C5:q E5:q D5:q C5:q A4:h. r:q G4:q Bb4:q")
    t = flute.line(0, melody_a, 78, bars_long=8, beats=3)
    t = flute.line(t, melody_a2, 80, bars_long=8, beats=3)
    t = flute.line(t, melody_b, 86, bars_long=8, beats=3)
    flute.line(t, melody_a3, 76, bars_long=8, beats=3)
    # The harp doubles the tune an octave up in the middle part only.
    harp.line(bars(16, beats), melody_b, 56, transpose=12, bars_long=8, beats=3)
    for i, name in enumerate(progression):
        tick = i * bar
        parts = bar_harmony(progression, i)
        for n, (at, part) in enumerate(parts):
            share = (parts[n + 1][0] if n + 1 < len(parts) else 1.0) - at
            steps = [0, 2, 3, 4, 5, 4][int(at * 6):int((at + share) * 6)]
            arpeggio(guitar, tick + int(at * bar), chord(part, 3), steps, DIVISION // 2, 58)
            bass.note(tick + int(at * bar), chord(part, 2)[0], int(share * bar), 72, gate=0.85)
        # Swell the strings into the middle part and back.
        if i == 15:
            strings.control(tick, 11, 127)
    pad(strings, 0, progression, bar, 4, 44)
    for i in range(32):
        level = 70 if i < 16 else 110 if i < 24 else 80
        strings.control(i * bar, 11, level)
    return write_midi(os.path.join(out, "farm1.mid"), "Morning Pasture", 96, beats, 32,
                      [flute, guitar, strings, bass, harp])


# ---------------------------------------------------------------- 2: Hay Wagon

def hay_wagon(out):
    LEVEL_DB[0] = 3.95
    beats, bar = 4, bars(1, 4)
    fiddle = Track("Fiddle", 0, 110, volume=100, pan=74, reverb=50, seed=21)
    banjo = Track("Banjo", 1, 105, volume=84, pan=40, reverb=40, seed=22)
    guitar = Track("Guitar", 2, 25, volume=78, pan=90, reverb=40, seed=23)
    bass = Track("Bass", 3, 32, volume=96, pan=64, reverb=20, seed=24)
    drums = Track("Drums", DRUMS, 0, volume=88, pan=64, reverb=40, seed=25)
    intro = ["G", "G", "D", "G"]
    a = ["G", "C", "G", "D", "G", "C", "D", "G"]
    b = ["C", "C", "G", "G", "A7", "A7", "D", "D7"]
    progression = intro + a + b + a
    melody_a = ("D5:e G5:e B5:e G5:e D5:e G5:e B5:q C6:e B5:e A5:e G5:e E5:q G5:q "
                "B5:e A5:e G5:e A5:e B5:q D6:q A5:e B5:e A5:e F#5:e D5:h "
                "D5:e G5:e B5:e G5:e D5:e G5:e B5:q C6:e D6:e E6:e C6:e B5:e A5:e G5:q "
                "F#5:e G5:e A5:e F#5:e D5:e E5:e F#5:q G5:q D5:q G5:h")
    melody_b = ("E6:q. D6:e C6:q G5:q E5:e G5:e C6:e E6:e D6:q C6:q "
                "B5:q. A5:e G5:q D5:q B4:e D5:e G5:e B5:e A5:q G5:q "
                "C#6:q. B5:e A5:q E5:q G5:e A5:e B5:e C#6:e E6:q C#6:q "
                "D6:q A5:q F#5:q A5:q C6:e B5:e A5:e F#5:e D5:q r:q")
    melody_a_last = melody_a.rsplit(" ", 3)[0] + " G5:q D5:q G4:q r:q"
    t = fiddle.line(bars(4, beats), melody_a, 92, gate=0.85, bars_long=8)
    t = fiddle.line(t, melody_b, 96, gate=0.88, bars_long=8)
    fiddle.line(t, melody_a_last, 92, gate=0.85, bars_long=8)
    for i, name in enumerate(progression):
        tick = i * bar
        low = chord(name, 4)
        arpeggio(banjo, tick, low[:3], [0, 1, 2, 3, 1, 2, 3, 1], DIVISION // 2, 64, gate=0.5)
        for beat in (1, 3):
            strum(guitar, tick + beat * DIVISION, chord(name, 3) + [chord(name, 3)[0] + 12], DIVISION // 2, 60)
        root = chord(name, 2)[0]
        bass.note(tick, root, DIVISION, 90, gate=0.8)
        bass.note(tick + 2 * DIVISION, root + 7 if root + 7 < 52 else root - 5, DIVISION, 84, gate=0.8)
        if i % 4 == 3:  # a walk up into the next phrase
            bass.note(tick + 3 * DIVISION, root + 2, DIVISION // 2, 76, gate=0.8)
            bass.note(tick + 3 * DIVISION + DIVISION // 2, root + 4, DIVISION // 2, 80, gate=0.8)
        for beat in range(4):
            bt = tick + beat * DIVISION
            drum(drums, bt, KICK if beat % 2 == 0 else SIDESTICK, 84 if beat % 2 == 0 else 70)
            drum(drums, bt, HAT, 44)
            drum(drums, bt + DIVISION // 2, HAT, 34)
            if 12 <= i < 20 and beat % 2 == 1:
                drum(drums, bt, TAMBOURINE, 56)
    return write_midi(os.path.join(out, "farm2.mid"), "Hay Wagon", 120, beats, 28,
                      [fiddle, banjo, guitar, bass, drums])


# ---------------------------------------------------------------- 3: Dusk on the Fence Line

def dusk(out):
    LEVEL_DB[0] = 4.22
    beats, bar = 4, bars(1, 4)
    clarinet = Track("Clarinet", 0, 71, volume=96, pan=56, reverb=80, seed=31)
    oboe = Track("Oboe", 1, 68, volume=92, pan=76, reverb=80, seed=32)
    pizz = Track("Pizzicato", 2, 45, volume=92, pan=40, reverb=70, seed=33)
    low = Track("Low strings", 3, 43, volume=90, pan=64, reverb=70, seed=34)
    tremolo = Track("Tremolo strings", 4, 44, volume=70, pan=90, reverb=90, seed=35)
    timpani = Track("Timpani", 5, 47, volume=96, pan=64, reverb=80, seed=36)
    intro = ["Dm", "Dm", "Bb", "A"]
    a = ["Dm", "Bb", "Gm", "A", "Dm", "F", "Gm", "A7"]
    b = ["Gm", "Dm", "Eb", "A", "Gm", "Dm", "Bb", "A"]
    outro = ["Dm", "Bb", "Gm", "A"]
    progression = intro + a + b + outro
    melody_a = ("A4:q. D5:e F5:q E5:q D5:h. r:q Bb4:q. C5:e D5:q G4:q A4:w "
                "A4:q. D5:e F5:q A5:q G5:q. F5:e E5:q C5:q D5:q. E5:e F5:q Bb4:q C#5:h E5:h")
    melody_b = ("D5:q G5:q Bb5:h A5:q. G5:e F5:q D5:q G5:q. F5:e Eb5:q Bb4:q C#5:h. E5:q "
                "D5:q G5:q Bb5:q D6:q C6:q. Bb5:e A5:q F5:q G5:q F5:q E5:q D5:q C#5:w")
    melody_outro = "A4:h. r:q F4:h. r:q G4:h Bb4:h A4:h. r:q"
    # The theme's first phrase, softly, over the end of the intro: heard within the first seconds.
    oboe.line(bars(2, beats), head(melody_a, 8), 80, gate=0.95, bars_long=2)
    clarinet.line(bars(4, beats), melody_a, 84, gate=0.95, bars_long=8)
    oboe.line(bars(12, beats), melody_b, 88, gate=0.95, bars_long=8)
    clarinet.line(bars(12, beats), melody_b, 60, gate=0.95, transpose=-12, bars_long=8)
    # The closing phrase, with the oboe an octave over the clarinet, so that the tune does not fade out under the pizzicato.
    clarinet.line(bars(20, beats), melody_outro, 82, gate=0.95, bars_long=4)
    oboe.line(bars(20, beats), melody_outro, 62, gate=0.95, transpose=12, bars_long=4)
    for i, name in enumerate(progression):
        tick = i * bar
        for at, part in bar_harmony(progression, i):
            steps = [0, 2, 1, 2, 3, 2, 1, 2][int(at * 8):8 if at == 0.5 or len(bar_harmony(progression, i)) == 1 else 4]
            arpeggio(pizz, tick + int(at * bar), chord(part, 3)[:3], steps, DIVISION // 2, 70 if 12 <= i < 20 else 62,
                     gate=0.5)
        root = chord(name, 2)[0]
        low.note(tick, root, 2 * DIVISION, 70)
        low.note(tick + 2 * DIVISION, root, 2 * DIVISION, 64)
        if 12 <= i < 20:
            for k in chord(name, 4)[:3]:
                tremolo.note(tick, k, bar, 58, gate=0.97)
            timpani.note(tick, root if root >= 40 else root + 12, DIVISION, 92, gate=0.8)
            timpani.note(tick + 2 * DIVISION, (root if root >= 40 else root + 12) - 5, DIVISION, 76, gate=0.8)
        elif i in (3, 11, 23):
            timpani.note(tick + 3 * DIVISION, 45, DIVISION // 2, 70, gate=0.8)
            timpani.note(tick + 3 * DIVISION + DIVISION // 2, 45, DIVISION // 2, 80, gate=0.8)
    return write_midi(os.path.join(out, "farm3.mid"), "Dusk on the Fence Line", 92, beats, 24,
                      [clarinet, oboe, pizz, low, tremolo, timpani])


# ---------------------------------------------------------------- 4: The Wolves Are Coming

def power(track, tick, root, length, velocity, gate=0.9):
    for k in (root, root + 7, root + 12):
        track.note(tick, k, length, velocity, gate)


# One bar of the riff as (root, eighths, palm-muted) steps; root None is a rest.
E2, G2, A2, B1, D2, C2, FS2, B2 = 40, 43, 45, 35, 38, 36, 42, 47
RIFF_1 = [(E2, 1, True), (E2, 1, True), (None, 1, False), (E2, 1, True), (G2, 1, False), (E2, 1, True), (A2, 1, False), (G2, 1, False)]
RIFF_2 = [(E2, 1, True), (E2, 1, True), (None, 1, False), (E2, 1, True), (D2, 1, False), (D2, 1, True), (B1, 2, False)]
RIFF_3 = [(C2 + 12, 1, True), (C2 + 12, 1, True), (None, 1, False), (C2 + 12, 1, True), (D2, 1, False), (D2, 1, True), (B1, 2, False)]


def riff(guitar, bass, tick, steps, velocity=96):
    eighth = DIVISION // 2
    for root, n, muted in steps:
        if root is not None:
            power(guitar, tick, root, n * eighth, velocity - (12 if muted else 0), gate=0.45 if muted else 0.9)
            if bass:
                bass.note(tick, root - 12, n * eighth, velocity - 6, gate=0.6 if muted else 0.9)
        tick += n * eighth


def rock_beat(drums, tick, crash=False, ride=False, busy=False):
    e = DIVISION // 2
    if crash:
        drum(drums, tick, CRASH, 100)
    for i in range(8):
        drum(drums, tick + i * e, RIDE if ride else HAT, 70 if i % 2 == 0 else 52)
    for at in (0, 3, 4) + ((7,) if busy else ()):
        drum(drums, tick + at * e, KICK, 100)
    for at in (2, 6):
        drum(drums, tick + at * e, SNARE, 104)


def tom_fill(drums, tick, velocity=100):
    s = DIVISION // 4
    for i, tom in enumerate([HIGH_TOM, HIGH_TOM, MID_TOM, MID_TOM, LOW_TOM, LOW_TOM, FLOOR_TOM, FLOOR_TOM]):
        drum(drums, tick + i * s, tom, velocity + i * 2)
        if i % 2 == 0:
            drum(drums, tick + i * s, KICK, 90)


def wolves(out):
    LEVEL_DB[0] = 2.15
    beats, bar = 4, bars(1, 4)
    guitar = Track("Rhythm guitar", 0, 30, volume=92, pan=44, reverb=30, seed=41)
    guitar2 = Track("Second guitar", 1, 29, volume=78, pan=88, reverb=30, seed=42)
    bass = Track("Bass", 2, 34, volume=100, pan=64, reverb=10, seed=43)
    lead = Track("Lead", 3, 81, volume=84, pan=64, reverb=60, chorus=30, seed=44)
    brass = Track("Brass", 4, 61, volume=92, pan=72, reverb=60, seed=45)
    drums = Track("Drums", DRUMS, 0, volume=100, pan=64, reverb=30, seed=46)
    # Intro 4 | A 8 | B 8 | A' 8 | turnaround 4
    riff_bars = [RIFF_1, RIFF_2, RIFF_1, RIFF_3]
    for i in range(4):
        riff(guitar, bass, i * bar, riff_bars[i], 90)
        rock_beat(drums, i * bar, crash=(i == 0))
    for i in range(8):
        tick = (4 + i) * bar
        riff(guitar, bass, tick, riff_bars[i % 4])
        riff(guitar2, None, tick, riff_bars[i % 4], 80)
        rock_beat(drums, tick, crash=(i == 0), busy=(i % 4 == 3))
    # B: the lead's tune over held chords and brass stabs.
    b_chords = [("C", 36 + 12), ("D", 38 + 12), ("Em", 40), ("Em", 40), ("C", 48), ("D", 50), ("B", 47), ("B", 47)]
    for i, (name, root) in enumerate(b_chords):
        tick = (12 + i) * bar
        for h in range(2):
            power(guitar, tick + h * 2 * DIVISION, root - 12 if root > 47 else root, 2 * DIVISION, 92)
            power(guitar2, tick + h * 2 * DIVISION, root - 12 if root > 47 else root, 2 * DIVISION, 70, gate=0.96)
        for q in range(4):
            bass.note(tick + q * DIVISION, (root if root <= 47 else root - 12) - 12, DIVISION, 94, gate=0.8)
        keys = chord(name, 4)
        for at, length in ((0, DIVISION // 2), (3 * DIVISION // 2, DIVISION // 2)):
            for k in keys[:3]:
                brass.note(tick + at, k, length, 96, gate=0.7)
        rock_beat(drums, tick, crash=(i == 0), busy=(i % 2 == 1))
    lead.line(bars(4, beats), "G5:h. E5:q F#5:q. G5:e A5:q F#5:q", 92, gate=0.9, bars_long=2)  # the theme, foretold
    lead.line(bars(12, beats), "G5:h. E5:q F#5:q. G5:e A5:q F#5:q E5:w r:h B4:q E5:q "
                               "G5:h. A5:q B5:q. A5:e G5:q F#5:q D#5:h F#5:h B5:h. r:q", 100, gate=0.95, bars_long=8)
    # A': the riff again with the brass holding the chords above it.
    a2_chords = ["Em", "Em", "Em", "C", "Em", "Em", "Em", "C"]
    for i in range(8):
        tick = (20 + i) * bar
        riff(guitar, bass, tick, riff_bars[i % 4])
        riff(guitar2, None, tick, riff_bars[i % 4], 78)
        for k in chord(a2_chords[i], 4)[:3]:
            brass.note(tick, k + 12, 2 * DIVISION, 84, gate=0.9)
            brass.note(tick + 2 * DIVISION, k + 12, 2 * DIVISION, 76, gate=0.9)
        rock_beat(drums, tick, crash=(i == 0 or i == 4), busy=(i % 4 == 3))
    lead.line(bars(20, beats), "E5:q G5:q B5:q E6:q D6:h B5:h E6:q D6:q B5:q G5:q A5:h F#5:h "
                               "E5:q G5:q B5:q E6:q F#6:h D6:h E6:h. D6:e B5:e E5:h r:h", 84, gate=0.9, bars_long=8)
    # Turnaround: riff, riff, riff, then a stop on B and a fill back into the start.
    for i in range(3):
        tick = (28 + i) * bar
        riff(guitar, bass, tick, riff_bars[i])
        rock_beat(drums, tick, busy=(i == 2))
    tick = 31 * bar
    for q in range(2):
        power(guitar, tick + q * DIVISION, B1, DIVISION, 100, gate=0.8)
        power(guitar2, tick + q * DIVISION, B1 + 12, DIVISION, 84, gate=0.8)
        bass.note(tick + q * DIVISION, B1 - 12 + 12, DIVISION, 100, gate=0.8)
        drum(drums, tick + q * DIVISION, KICK, 110)
        drum(drums, tick + q * DIVISION, CRASH if q == 0 else SNARE, 100)
    tom_fill(drums, tick + 2 * DIVISION)
    return write_midi(os.path.join(out, "farm4.mid"), "The Wolves Are Coming", 138, beats, 32,
                      [guitar, guitar2, bass, lead, brass, drums])


# ---------------------------------------------------------------- 5: Last Stand at the Barn

def chug_bar(guitar, bass, tick, root, accents, velocity=100):
    """Sixteen palm-muted sixteenths on root, with open power chords at accents (sixteenth indexes)."""
    s = DIVISION // 4
    for i in range(16):
        if i in accents:
            power(guitar, tick + i * s, accents[i], 2 * s, velocity, gate=0.9)
            bass.note(tick + i * s, accents[i] - 12, 2 * s, velocity, gate=0.9)
        elif i - 1 not in accents:
            guitar.note(tick + i * s, root, s, velocity - 16, gate=0.4)
            if i % 2 == 0:
                bass.note(tick + i * s, root - 12, s, velocity - 10, gate=0.5)


def metal_beat(drums, tick, crash=False, half=False):
    s = DIVISION // 4
    if crash:
        drum(drums, tick, CRASH, 110)
    for i in range(16):
        if half:
            if i % 4 == 0:
                drum(drums, tick + i * s, KICK, 104)
        elif i % 2 == 0 or i % 4 == 3:
            drum(drums, tick + i * s, KICK, 96 if i % 4 == 0 else 84)
        if i % 2 == 0:
            drum(drums, tick + i * s, PEDAL_HAT if half else HAT, 80 if i % 4 == 0 else 60)
    for at in ((8,) if half else (4, 12)):
        drum(drums, tick + at * s, SNARE, 110)


def last_stand(out):
    LEVEL_DB[0] = 2.23
    beats, bar = 4, bars(1, 4)
    guitar = Track("Guitar", 0, 30, volume=92, pan=40, reverb=30, seed=51)
    bass = Track("Bass", 1, 34, volume=100, pan=64, reverb=10, seed=52)
    brass = Track("Brass", 2, 61, volume=96, pan=76, reverb=70, seed=53)
    strings = Track("Tremolo strings", 3, 44, volume=90, pan=90, reverb=80, seed=54)
    choir = Track("Choir", 4, 52, volume=84, pan=56, reverb=100, seed=55)
    lead = Track("Lead", 5, 30, volume=84, pan=64, reverb=60, chorus=20, seed=56)
    timpani = Track("Timpani", 6, 47, volume=100, pan=64, reverb=70, seed=57)
    hits = Track("Hits", 7, 55, volume=80, pan=64, reverb=80, seed=58)
    drums = Track("Drums", DRUMS, 0, volume=100, pan=64, reverb=30, seed=59)
    C3, DB3, AB2, BB2, G2 = 48, 49, 44, 46, 43
    # A (8): the chug on C with the flat second biting.
    for i in range(8):
        tick = i * bar
        accents = {0: C3, 6: C3, 10: DB3 if i % 2 else C3 + 3, 14: DB3} if i % 4 != 3 else {0: C3, 4: AB2, 8: BB2, 12: G2}
        chug_bar(guitar, bass, tick, C3 - 12, accents)
        metal_beat(drums, tick, crash=(i % 4 == 0))
        if i % 2 == 0:
            hits.note(tick, 60, DIVISION, 90, gate=0.5)
    # B (8): brass and strings carry the tune.
    b_chords = [("Ab", AB2), ("Bb", BB2), ("Cm", C3), ("Cm", C3), ("Ab", AB2), ("Bb", BB2), ("G", G2), ("G", G2)]
    melody_b = ("C5:q Eb5:q Ab5:h G5:q. F5:e D5:h Eb5:q G5:q C6:h Bb5:q. Ab5:e G5:h "
                "Ab5:q G5:q F5:q Eb5:q F5:q. Eb5:e D5:q Bb4:q B4:h D5:h G5:w")
    lead.line(bars(4, beats), head(melody_b, 16), 92, gate=0.9, bars_long=4)  # the theme, foretold
    brass.line(bars(8, beats), melody_b, 104, gate=0.9, bars_long=8)
    strings.line(bars(8, beats), melody_b, 84, gate=0.95, transpose=12, bars_long=8)
    for i, (name, root) in enumerate(b_chords):
        tick = (8 + i) * bar
        chug_bar(guitar, bass, tick, root - 12, {0: root, 8: root})
        metal_beat(drums, tick, crash=(i % 4 == 0))
    pad(strings, bars(8, beats), [n for n, _ in b_chords], bar, 3, 70)
    # C (8): half time, the choir and timpani, everything heavy and slow; the lead sings the theme at half speed.
    c_chords = [("Cm", C3), ("Ab", AB2), ("Fm", 41), ("G", G2)] * 2
    lead.line(bars(16, beats), "C5:h Eb5:h Ab5:w G5:h. F5:q D5:w Eb5:h G5:h C6:w Bb5:h. Ab5:q G5:w", 96, gate=0.95,
              bars_long=8)
    for i, (name, root) in enumerate(c_chords):
        tick = (16 + i) * bar
        power(guitar, tick, root - 12, bar, 104, gate=0.95)
        bass.note(tick, root - 24, bar, 100, gate=0.95)
        for k in chord(name, 4):
            choir.note(tick, k, bar, 90, gate=0.96)
        for k in chord(name, 3):
            brass.note(tick + 2 * DIVISION, k, DIVISION, 96, gate=0.6)
        t_root = root - 12 if root - 12 >= 41 else root
        timpani.note(tick, t_root, DIVISION, 110, gate=0.8)
        timpani.note(tick + 2 * DIVISION, t_root, DIVISION // 2, 90, gate=0.8)
        timpani.note(tick + 5 * DIVISION // 2, t_root, DIVISION // 2, 96, gate=0.8)
        metal_beat(drums, tick, crash=(i % 2 == 0), half=True)
    # D (8): the fastest and loudest: lead and brass in unison over the chug.
    d_chords = [("Cm", C3), ("Db", DB3), ("Cm", C3), ("Db", DB3), ("Ab", AB2), ("Bb", BB2), ("G", G2), ("G", G2)]
    melody_d = ("C5:e Eb5:e G5:e C6:e G5:e Eb5:e C5:e G4:e Db5:e F5:e Ab5:e Db6:e Ab5:e F5:e Db5:e Ab4:e "
                "Eb5:e G5:e C6:e Eb6:e C6:e G5:e Eb5:e C5:e F5:e Ab5:e Db6:e F6:e Db6:e Ab5:e F5:e Db5:e "
                "C6:q Bb5:q Ab5:q G5:q F5:q G5:q Ab5:q Bb5:q B5:h D6:h G6:h. r:q")
    lead.line(bars(24, beats), melody_d, 100, gate=0.85, bars_long=8)
    brass.line(bars(24, beats), melody_d, 88, gate=0.8, transpose=-12, bars_long=8)
    for i, (name, root) in enumerate(d_chords):
        tick = (24 + i) * bar
        chug_bar(guitar, bass, tick, root - 12, {0: root, 6: root, 12: root})
        metal_beat(drums, tick, crash=(i % 2 == 0))
    pad(strings, bars(24, beats), [n for n, _ in d_chords], bar, 4, 80)
    # Fill (4): back to the chug, then G hits and the toms lead into the start.
    for i in range(3):
        tick = (32 + i) * bar
        chug_bar(guitar, bass, tick, C3 - 12, {0: C3, 6: C3, 10: DB3, 14: DB3})
        metal_beat(drums, tick, crash=(i == 0))
    tick = 35 * bar
    for q in range(2):
        power(guitar, tick + q * DIVISION, G2, DIVISION, 110, gate=0.8)
        bass.note(tick + q * DIVISION, G2 - 12, DIVISION, 110, gate=0.8)
        for k in chord("G", 4):
            brass.note(tick + q * DIVISION, k, DIVISION, 100, gate=0.6)
        drum(drums, tick + q * DIVISION, KICK, 120)
        drum(drums, tick + q * DIVISION, CRASH if q == 0 else SNARE, 110)
    hits.note(tick, 55, DIVISION, 100, gate=0.5)
    tom_fill(drums, tick + 2 * DIVISION, 106)
    return write_midi(os.path.join(out, "farm5.mid"), "Last Stand at the Barn", 160, beats, 36,
                      [guitar, bass, brass, strings, choir, lead, timpani, hits, drums])


# ---------------------------------------------------------------- 6: Pig Pen Polka

def pig_pen_polka(out):
    LEVEL_DB[0] = 4.34
    beats, bar = 2, bars(1, 2)
    clarinet = Track("Clarinet", 0, 71, volume=96, pan=70, reverb=50, seed=61)
    accordion = Track("Accordion", 1, 21, volume=80, pan=44, reverb=40, seed=62)
    tuba = Track("Tuba", 2, 58, volume=100, pan=64, reverb=30, seed=63)
    glock = Track("Glockenspiel", 3, 9, volume=66, pan=90, reverb=70, seed=64)
    drums = Track("Drums", DRUMS, 0, volume=80, pan=64, reverb=30, seed=65)
    a = ["C", "C", "G7", "G7", "G7", "G7", "C", "C"]
    a2 = ["C", "C", "F", "F", "C", "G7", "C", "C"]
    b = ["F", "F", "C", "C", "G7", "G7", "C", "C"]
    progression = a + a2 + b + b + a + a2
    melody_a = ("E5:e G5:e C6:e G5:e E5:e G5:e C6:q D5:e F5:e B5:e F5:e D5:e F5:e B5:q "
                "B5:e A5:e G5:e F5:e E5:e D5:e C5:e B4:e C5:e E5:e G5:e E5:e C5:q r:q")
    melody_a2 = ("E5:e G5:e C6:e G5:e E5:e G5:e C6:q F5:e A5:e C6:e A5:e F5:e A5:e C6:q "
                 "E5:e G5:e C6:e E6:e D6:e B5:e G5:e F5:e E5:q D5:q C5:q r:q")
    melody_b = ("A5:q. G5:e F5:e E5:e F5:q G5:q. F5:e E5:e D5:e E5:q "
                "D5:e E5:e F5:e G5:e A5:e G5:e F5:e D5:e E5:e G5:e C6:e G5:e E5:q r:q")
    melody_b2 = ("A5:q. G5:e F5:e E5:e F5:q G5:q. F5:e E5:e D5:e E5:q "
                 "D5:e E5:e F5:e G5:e A5:e B5:e C6:e D6:e C6:q G5:q C5:q r:q")
    t = clarinet.line(0, melody_a, 88, gate=0.7, bars_long=8, beats=2)
    t = clarinet.line(t, melody_a2, 90, gate=0.7, bars_long=8, beats=2)
    t = clarinet.line(t, melody_b, 92, gate=0.8, bars_long=8, beats=2)
    t = clarinet.line(t, melody_b2, 94, gate=0.75, bars_long=8, beats=2)
    t = clarinet.line(t, melody_a, 90, gate=0.7, bars_long=8, beats=2)
    clarinet.line(t, melody_a2, 92, gate=0.7, bars_long=8, beats=2)
    # The glockenspiel sparkles over the middle part's second half and the tune's return.
    glock.line(bars(24, beats), melody_b2, 60, gate=0.5, transpose=12, bars_long=8, beats=2)
    glock.line(bars(40, beats), melody_a2, 54, gate=0.5, transpose=12, bars_long=8, beats=2)
    e = DIVISION // 2
    for i, name in enumerate(progression):
        tick = i * bar
        root = chord(name, 2)[0]
        # Oom on the beats, root then fifth; pah on the offbeats.
        tuba.note(tick, root, e, 96, gate=0.8)
        tuba.note(tick + DIVISION, root + 7 if root + 7 < 48 else root - 5, e, 88, gate=0.8)
        parts = bar_harmony(progression, i)
        for off in (e, DIVISION + e):
            now = parts[-1][1] if off >= parts[-1][0] * bar else name
            strum(accordion, tick + off, chord(now, 4)[:3], e, 64, spread=0, gate=0.6)
        drum(drums, tick, KICK, 78)
        drum(drums, tick + DIVISION, KICK, 70)
        drum(drums, tick + e, SNARE, 46)
        drum(drums, tick + DIVISION + e, SNARE, 50)
        if i % 8 == 7:
            drum(drums, tick + DIVISION + e, CRASH, 60)
    return write_midi(os.path.join(out, "farm6.mid"), "Pig Pen Polka", 126, beats, 48,
                      [clarinet, accordion, tuba, glock, drums])


# ---------------------------------------------------------------- 7: Wheat in the Wind

def wheat_in_the_wind(out):
    LEVEL_DB[0] = 6.39
    beats, bar = 3, bars(1, 3)
    whistle = Track("Pennywhistle", 0, 78, volume=90, pan=72, reverb=70, seed=71)
    fiddle = Track("Fiddle", 1, 110, volume=84, pan=50, reverb=60, seed=72)
    guitar = Track("Guitar", 2, 25, volume=80, pan=36, reverb=50, seed=73)
    bass = Track("Bass", 3, 32, volume=90, pan=64, reverb=30, seed=74)
    drums = Track("Drums", DRUMS, 0, volume=76, pan=64, reverb=50, seed=75)
    a = ["D", "G", "A", "D", "Bm", "G", "A", "A7"]
    b = ["G", "D", "Em", "A", "G", "D", "A7", "D"]
    progression = a + b + a + a
    melody_a = ("F#5:q A5:q D6:q C#6:h B5:q A5:q. B5:e A5:q F#5:h. "
                "D5:q F#5:q B5:q G5:q. A5:e B5:q C#6:q B5:q A5:q E5:h. ")
    melody_b = ("B5:q D6:q B5:q A5:h F#5:q G5:q. A5:e B5:q C#6:h. "
                "B5:q A5:q G5:q F#5:q. G5:e A5:q E5:q F#5:q G5:q F#5:h. ")
    melody_a_last = melody_a.rsplit(" ", 2)[0] + " D5:h. "
    t = whistle.line(0, melody_a, 84, gate=0.9, bars_long=8, beats=3)
    t = fiddle.line(t, melody_b, 88, gate=0.9, bars_long=8, beats=3)
    t = fiddle.line(t, melody_a, 86, gate=0.9, bars_long=8, beats=3)
    whistle.line(t, melody_a_last, 86, gate=0.9, bars_long=8, beats=3)
    # The fiddle answers under the whistle's last part.
    fiddle.line(t, melody_a_last, 56, gate=0.9, transpose=-12, bars_long=8, beats=3)
    for i, name in enumerate(progression):
        tick = i * bar
        bass.note(tick, chord(name, 2)[0], DIVISION, 84, gate=0.8)
        parts = bar_harmony(progression, i)
        for beat in (1, 2):
            now = parts[-1][1] if beat == 2 else name
            strum(guitar, tick + beat * DIVISION, chord(now, 3), DIVISION, 56, spread=10)
        drum(drums, tick, KICK, 70)
        drum(drums, tick + DIVISION, SHAKER, 44)
        drum(drums, tick + 2 * DIVISION, SHAKER, 40)
        if i % 4 == 3:
            drum(drums, tick + 2 * DIVISION, TAMBOURINE, 54)
    return write_midi(os.path.join(out, "farm7.mid"), "Wheat in the Wind", 126, beats, 32,
                      [whistle, fiddle, guitar, bass, drums])


# ---------------------------------------------------------------- 8: Moonlit Howl

def moonlit_howl(out):
    LEVEL_DB[0] = 9.26
    beats, bar = 4, bars(1, 4)
    celesta = Track("Celesta", 0, 8, volume=92, pan=70, reverb=100, seed=81)
    strings = Track("Strings", 1, 48, volume=76, pan=50, reverb=100, seed=82)
    cello = Track("Cello", 2, 42, volume=90, pan=64, reverb=80, seed=83)
    choir = Track("Choir", 3, 52, volume=60, pan=84, reverb=110, seed=84)
    timpani = Track("Timpani", 4, 47, volume=84, pan=64, reverb=90, seed=85)
    glock = Track("Glockenspiel", 5, 9, volume=70, pan=40, reverb=110, seed=86)
    progression = ["Am", "Am", "F", "E", "Am", "Dm", "E", "E", "F", "Dm", "Am", "E", "F", "Dm", "E", "Am"]
    melody_a = ("E5:q A5:q C6:q B5:q A5:h. r:q F5:q A5:q D6:q C6:q B5:w "
                "E5:q A5:q C6:q E6:q D6:h. C6:q B5:q G#5:q E5:q F5:q E5:w")
    melody_b = ("F5:h A5:h D6:h. C6:q A5:h E5:h B5:h G#5:h "
                "A5:h C6:h D6:q C6:q A5:q F5:q E5:h G#5:h A5:h. r:q")
    t = celesta.line(0, melody_a, 74, gate=0.9, bars_long=8)
    # Moonlight on the celesta's first part: a glockenspiel an octave over it, barely touched.
    glock.line(0, melody_a, 62, gate=0.5, transpose=12, bars_long=8)
    celesta.line(t, melody_b, 78, gate=0.9, bars_long=8)
    choir.line(bars(8, beats), melody_b, 56, gate=0.95, transpose=-12, bars_long=8)
    pad(strings, 0, progression, bar, 4, 50)
    for i, name in enumerate(progression):
        tick = i * bar
        root = chord(name, 2)[0]
        cello.note(tick, root, 2 * DIVISION, 70, gate=0.95)
        parts = bar_harmony(progression, i)
        second = chord(parts[-1][1], 2)[0] if len(parts) > 1 else root + 7
        cello.note(tick + 2 * DIVISION, second, 2 * DIVISION, 60, gate=0.95)
        if name == "E":
            # A slow roll that swells like a far-off howl.
            for r in range(8):
                timpani.note(tick + 2 * DIVISION + r * DIVISION // 4, 40, DIVISION // 4, 40 + r * 8, gate=0.9)
    return write_midi(os.path.join(out, "farm8.mid"), "Moonlit Howl", 72, beats, 16,
                      [celesta, strings, cello, choir, timpani, glock])


# ---------------------------------------------------------------- 9: Into the Hollow

def into_the_hollow(out):
    LEVEL_DB[0] = 0.64
    beats, bar = 4, bars(1, 4)
    ostinato = Track("String ostinato", 0, 48, volume=90, pan=44, reverb=60, seed=91)
    horn = Track("Horns", 1, 60, volume=96, pan=74, reverb=80, seed=92)
    low = Track("Low strings", 2, 43, volume=96, pan=64, reverb=60, seed=93)
    flute = Track("Flute", 3, 73, volume=80, pan=90, reverb=80, seed=94)
    drums = Track("Drums", DRUMS, 0, volume=96, pan=64, reverb=60, seed=95)
    progression = (["Dm", "Dm", "Bb", "C"] * 2 + ["Gm", "Dm", "Bb", "A"] * 2 + ["Dm", "Bb", "Gm", "A"] * 2)
    e = DIVISION // 2
    for i, name in enumerate(progression):
        tick = i * bar
        keys = chord(name, 4)[:3]
        # Restless eighths that never settle: root, fifth, third, fifth.
        for n, idx in enumerate([0, 2, 1, 2, 0, 2, 1, 2]):
            ostinato.note(tick + n * e, keys[idx], e, 74 if n % 4 == 0 else 60, gate=0.45)
        root = chord(name, 2)[0]
        low.note(tick, root, 3 * e, 90, gate=0.8)
        low.note(tick + 3 * e, root, e, 76, gate=0.7)
        low.note(tick + 2 * DIVISION, root, 2 * DIVISION, 84, gate=0.9)
        # Drums like footsteps in the undergrowth: low toms, a kick on one.
        drum(drums, tick, KICK, 96)
        drum(drums, tick + 3 * e, LOW_TOM, 80)
        drum(drums, tick + 2 * DIVISION, FLOOR_TOM, 92)
        drum(drums, tick + 2 * DIVISION + 3 * e, LOW_TOM, 74)
        if i % 4 == 3:
            for r in range(4):
                drum(drums, tick + 3 * DIVISION + r * DIVISION // 4, MID_TOM, 70 + r * 8)
    call_a = ("D4:h. A4:q F4:q. E4:e D4:q C4:q D4:w r:w "
              "D4:h. A4:q Bb4:q. A4:e G4:q E4:q A4:w r:w")
    call_b = ("G4:q. A4:e Bb4:q D5:q D5:h A4:h Bb4:q. A4:e G4:q F4:q E4:h C#4:h "
              "G4:q. A4:e Bb4:q D5:q F5:h D5:h E5:q. D5:e C#5:q A4:q A4:w")
    call_c = ("D5:q. C5:e A4:q F4:q Bb4:h G4:h Bb4:q. A4:e G4:q D4:q E4:h C#4:h "
              "D5:q. E5:e F5:q D5:q G5:h Bb4:h A4:h. C#5:q D5:h. r:q")
    t = horn.line(0, call_a, 90, gate=0.92, bars_long=8)
    t = horn.line(t, call_b, 96, gate=0.92, bars_long=8)
    horn.line(t, call_c, 100, gate=0.92, bars_long=8)
    # Each opening call is answered, softer, in the bar the horns rested: an echo from the far side of the hollow.
    for at, answer in ((3, "G4:q. F4:e E4:q C4:q"), (7, "E4:q. D4:e C4:q E4:q")):
        horn.line(bars(at, beats), answer, 84, gate=0.9, bars_long=1)
        flute.line(bars(at, beats), answer, 90, gate=0.9, transpose=12, bars_long=1)
    flute.line(bars(16, beats), call_c, 64, gate=0.9, transpose=12, bars_long=8)
    return write_midi(os.path.join(out, "farm9.mid"), "Into the Hollow", 120, beats, 24,
                      [ostinato, horn, low, flute, drums])


# ---------------------------------------------------------------- 10: Siege at Sundown

def march_beat(drums, timpani, tick, root, crash=False):
    """The orchestra's battery: bass drum on the beats, a snare that rolls
    into the backbeat, timpani on the root."""
    s = DIVISION // 4
    if crash:
        drum(drums, tick, CRASH, 96)
    for q in range(4):
        drum(drums, tick + q * DIVISION, 35, 96 if q % 2 == 0 else 80)
    for i in range(16):
        if i % 4 == 2 or i in (13, 14, 15):
            drum(drums, tick + i * s, SNARE, 60 + (12 if i % 8 == 4 else 0) + (i - 12) * 6 * (i > 12))
    t_root = root + 12 if root + 12 <= 52 else root
    timpani.note(tick, t_root, DIVISION, 96, gate=0.8)
    timpani.note(tick + 2 * DIVISION, t_root - 5 if t_root - 5 >= 40 else t_root + 7, DIVISION, 84, gate=0.8)


def siege_at_sundown(out):
    LEVEL_DB[0] = 0.91
    beats, bar = 4, bars(1, 4)
    # Not guitars: the orchestra charges, strings galloping under trumpets.
    gallop = Track("Galloping strings", 0, 48, volume=72, pan=40, reverb=50, seed=101)
    spiccato = Track("Spiccato", 1, 45, volume=90, pan=88, reverb=60, seed=102)
    bass = Track("Contrabass", 2, 43, volume=100, pan=64, reverb=40, seed=103)
    brass = Track("Trumpets", 3, 56, volume=100, pan=70, reverb=70, seed=104)
    horns = Track("Horns", 4, 60, volume=84, pan=56, reverb=80, seed=106)
    timpani = Track("Timpani", 5, 47, volume=96, pan=64, reverb=70, seed=107)
    drums = Track("Drums", DRUMS, 0, volume=92, pan=64, reverb=60, seed=105)
    B1_, D2_, E2_, FS2_, G1_, A1_ = 35, 38, 40, 42, 31, 33
    a = [("Bm", B1_), ("Bm", B1_), ("G", G1_ + 12), ("A", A1_ + 12)] * 2
    b = [("G", G1_ + 12), ("D", D2_), ("Em", E2_), ("F#", FS2_)] * 2
    sections = a + b + a + b
    s = DIVISION // 4
    for i, (name, root) in enumerate(sections):
        tick = i * bar
        # Gallop: eighth and two sixteenths, four times a bar, an octave up in the strings.
        for q in range(4):
            for at, length, vel in ((0, 2 * s, 96), (2 * s, s, 78), (3 * s, s, 84)):
                for k in chord(name, 3)[:2] if variant(tick) == 2 else (root + 12, root + 19):
                    gallop.note(tick + q * DIVISION + at, k, length, vel, gate=0.7)
                if at == 0:
                    bass.note(tick + q * DIVISION, root, 2 * s, 92, gate=0.8)
        keys = chord(name, 5)[:3]
        if variant(tick) == 1:
            # Held horns instead of the running strings.
            for k in chord(name, 4)[:3]:
                horns.note(tick, k, bar, 70, gate=0.96)
        else:
            for n in range(16):
                spiccato.note(tick + n * s, keys[n % 3], s, 72 if n % 4 == 0 else 58, gate=0.5)
        march_beat(drums, timpani, tick, root, crash=(i % 8 == 0))
    fanfare_a = ("B4:q. C#5:e D5:q F#5:q F#5:h E5:q D5:q D5:q. C#5:e B4:q D5:q C#5:w "
                 "B4:q. C#5:e D5:q F#5:q B5:h A5:q F#5:q G5:q. F#5:e E5:q C#5:q E5:w")
    fanfare_b = ("D5:h. E5:q F#5:h A5:h G5:q. F#5:e E5:q B4:q A#4:h C#5:h "
                 "D5:h. E5:q F#5:h B5:h A5:q. G5:e F#5:q E5:q F#5:h. r:q")
    # The fanfare foretold, turned on the last bar to lead into its statement.
    brass.line(bars(4, beats), head(fanfare_b, 12) + " A4:h C#5:h", 96, gate=0.9, bars_long=4)
    t = brass.line(bars(8, beats), fanfare_b, 100, gate=0.9, bars_long=8)
    t = brass.line(t, fanfare_a, 104, gate=0.9, bars_long=8)
    brass.line(t, fanfare_b, 108, gate=0.88, bars_long=8)
    return write_midi(os.path.join(out, "farm10.mid"), "Siege at Sundown", 150, beats, 32,
                      [gallop, spiccato, bass, brass, horns, timpani, drums])


# ---------------------------------------------------------------- the title

def title_theme(out):
    """Played quietly under the title after the jingle, until a level starts:
    a music box over a harp and a soft pad."""
    LEVEL_DB[0] = 4.3
    beats, bar = 4, bars(1, 4)
    box = Track("Music box", 0, 10, volume=90, pan=58, reverb=90, seed=91)
    harp = Track("Harp", 1, 46, volume=72, pan=84, reverb=90, seed=92)
    pad_track = Track("Warm pad", 2, 89, volume=60, pan=40, reverb=100, seed=93)
    bass = Track("Bass", 3, 32, volume=70, pan=64, reverb=40, seed=94)
    progression = ["C", "Am", "F", "G", "C", "Am", "Dm", "G",
                   "F", "C", "Dm", "Am", "F", "C", "G", "C"]
    tune_a = ("E5:q G5:q C6:h B5:q A5:q G5:h A5:q F5:q C6:q. A5:e G5:w "
              "E5:q G5:q C6:h B5:q A5:q E5:h F5:q A5:q D6:q. B5:e G5:w")
    tune_b = ("A5:q C6:q F6:h E6:q D6:q C6:h D6:q C6:q A5:q. F5:e E5:w "
              "A5:q C6:q F6:h G5:q C6:q E6:h D6:q B5:q G5:q. D6:e C6:w")
    t = box.line(0, tune_a, 70, bars_long=8)
    box.line(t, tune_b, 74, bars_long=8)
    for i, name in enumerate(progression):
        tick = i * bar
        parts = bar_harmony(progression, i)
        for n, (at, part) in enumerate(parts):
            until = parts[n + 1][0] if n + 1 < len(parts) else 1.0
            arpeggio(harp, tick + int(at * bar), chord(part, 4), [0, 1, 2, 3, 2, 1, 0, 1][int(at * 8):int(until * 8)],
                     DIVISION // 2, 46)
            bass.note(tick + int(at * bar), chord(part, 2)[0], int((until - at) * bar), 56, gate=0.9)
    pad(pad_track, 0, progression, bar, 4, 36)
    return write_midi(os.path.join(out, "title.mid"), "Under the Old Barn", 76, beats, 16,
                      [box, harp, pad_track, bass])


PIECES = [morning_pasture, hay_wagon, dusk, wolves, last_stand,
          pig_pen_polka, wheat_in_the_wind, moonlit_howl, into_the_hollow, siege_at_sundown, title_theme]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    args = sys.argv[1:]
    stems = None
    if args[:1] == ["--stems"]:
        stems = args[1]
        args = args[2:]
        os.makedirs(stems, exist_ok=True)
    out = args[0] if args else os.path.join(here, "..", "..", "assets")
    os.makedirs(out, exist_ok=True)
    for piece in PIECES:
        seconds = play_through(piece, out, stems)
        print(f"{piece.__name__}: {seconds:.1f} s")


if __name__ == "__main__":
    main()
