#!/usr/bin/env python3
"""Synthesises the game's sound effects and stingers into assets/ (Python 3 stdlib only).

    python3 tools/sounds/make_sounds.py [OUTPUT_FOLDER [NAME...]]

Everything is made from oscillators, noise, envelopes and formant filters, with
a fixed random seed, so the same files come out every time. Each file is
16-bit mono at 44100 Hz and starts and ends at silence. Loudness is set by
measure (EBU R 128, with libebur128), as the game plays a wave: mono on both
channels. Each effect's loudest 400 ms is at EFFECT_LUFS; the intro jingle,
heard as music, has the music's integrated loudness MUSIC_LUFS. A limiter
keeps every true peak at or under PEAK_DBTP.
"""

import array
import ctypes
import ctypes.util
import math
import os
import random
import sys
import wave

RATE = 44100
EFFECT_LUFS = -10.0
MUSIC_LUFS = -18.0
STINGER_LUFS = -15.0  # the end of a level: over the music's level, under the effects'
PEAK_DBTP = -1.5  # under the -1 dBTP the mix allows, with room for the 16-bit rounding
TWO_PI = 2.0 * math.pi


# ---------------------------------------------------------------- building blocks

def secs(n):
    return int(round(n * RATE))


def silence(seconds):
    return [0.0] * secs(seconds)


def mix_into(dst, src, at_seconds=0.0, gain=1.0):
    start = secs(at_seconds)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def noise(n, rng):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def lowpass1(x, cutoff):
    a = math.exp(-TWO_PI * cutoff / RATE)
    y, out = 0.0, []
    for v in x:
        y = (1 - a) * v + a * y
        out.append(y)
    return out


def highpass1(x, cutoff):
    a = math.exp(-TWO_PI * cutoff / RATE)
    prev_x, y, out = 0.0, 0.0, []
    for v in x:
        y = a * (y + v - prev_x)
        prev_x = v
        out.append(y)
    return out


class Biquad:
    """RBJ band-pass (0 dB peak) and low-pass sections; coefficients may change as it runs."""

    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.b0 = self.b1 = self.b2 = self.a1 = self.a2 = 0.0

    def bandpass(self, freq, q):
        freq = min(max(freq, 20.0), RATE * 0.45)
        w0 = TWO_PI * freq / RATE
        alpha = math.sin(w0) / (2 * q)
        a0 = 1 + alpha
        self.b0, self.b1, self.b2 = alpha / a0, 0.0, -alpha / a0
        self.a1, self.a2 = -2 * math.cos(w0) / a0, (1 - alpha) / a0

    def lowpass(self, freq, q=0.707):
        freq = min(max(freq, 20.0), RATE * 0.45)
        w0 = TWO_PI * freq / RATE
        alpha = math.sin(w0) / (2 * q)
        c = math.cos(w0)
        a0 = 1 + alpha
        self.b0 = self.b2 = (1 - c) / 2 / a0
        self.b1 = (1 - c) / a0
        self.a1, self.a2 = -2 * c / a0, (1 - alpha) / a0

    def step(self, x):
        y = self.b0 * x + self.b1 * self.x1 + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def formants(x, tracks, block=32):
    """Parallel band-pass resonators. tracks: list of functions t -> (freq, q, gain)."""
    filters = [Biquad() for _ in tracks]
    out = [0.0] * len(x)
    for start in range(0, len(x), block):
        t = start / RATE
        gains = []
        for f, track in zip(filters, tracks):
            freq, q, gain = track(t)
            f.bandpass(freq, q)
            gains.append(gain)
        for i in range(start, min(start + block, len(x))):
            v = x[i]
            acc = 0.0
            for f, g in zip(filters, gains):
                acc += g * f.step(v)
            out[i] = acc
    return out


def swept_lowpass(x, cutoff_of_t, q=0.9, block=32):
    f = Biquad()
    out = [0.0] * len(x)
    for start in range(0, len(x), block):
        f.lowpass(cutoff_of_t(start / RATE), q)
        for i in range(start, min(start + block, len(x))):
            out[i] = f.step(x[i])
    return out


def poly_blep(t, dt):
    if t < dt:
        t /= dt
        return t + t - t * t - 1.0
    if t > 1.0 - dt:
        t = (t - 1.0) / dt
        return t * t + t + t + 1.0
    return 0.0


def saw(f0_of_t, seconds, jitter=0.0, rng=None):
    """Band-limited sawtooth following a pitch contour; jitter varies each period."""
    n = secs(seconds)
    out, phase, wobble = [], 0.0, 1.0
    for i in range(n):
        f = f0_of_t(i / RATE) * wobble
        dt = f / RATE
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
            if jitter and rng:
                wobble = 1.0 + rng.uniform(-jitter, jitter)
        out.append(2.0 * phase - 1.0 - poly_blep(phase, dt))
    return out


def harmonics(f0_of_t, seconds, weights):
    n = secs(seconds)
    out, phase = [], 0.0
    for i in range(n):
        phase += TWO_PI * f0_of_t(i / RATE) / RATE
        v = 0.0
        for k, w in enumerate(weights, 1):
            v += w * math.sin(k * phase)
        out.append(v)
    return out


def envelope(x, shape):
    return [v * shape(i / RATE) for i, v in enumerate(x)]


def adsr(attack, decay, sustain, release, length):
    def shape(t):
        if t < attack:
            return 0.5 - 0.5 * math.cos(math.pi * t / attack)
        if t < attack + decay:
            return 1.0 - (1.0 - sustain) * (t - attack) / decay
        if t < length - release:
            return sustain
        if t < length:
            return sustain * 0.5 * (1 + math.cos(math.pi * (t - (length - release)) / release))
        return 0.0
    return shape


def glide(points):
    """Piecewise smooth (cosine) interpolation through (time, value) points."""
    def value(t):
        if t <= points[0][0]:
            return points[0][1]
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t <= t1:
                u = (t - t0) / (t1 - t0)
                u = 0.5 - 0.5 * math.cos(math.pi * u)
                return v0 + (v1 - v0) * u
        return points[-1][1]
    return value


def highpass2(x, cutoff, q=0.7071):
    """RBJ high-pass, 12 dB an octave."""
    w0 = TWO_PI * cutoff / RATE
    alpha = math.sin(w0) / (2 * q)
    c = math.cos(w0)
    a0 = 1 + alpha
    b0, b1, b2 = (1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0
    a1, a2 = -2 * c / a0, (1 - alpha) / a0
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for v in x:
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def small_speaker_safe(x, cutoff=300.0, keep=0.3):
    """Turns down what lies under cutoff to keep (a low shelf), so that a
    sound keeps its loudness on speakers that cannot play it: the body of a
    low voice is carried by its harmonics, not its fundamental."""
    return [keep * a + (1.0 - keep) * b for a, b in zip(x, highpass2(x, cutoff))]


def echoes(x, taps, tone=2500):
    """Copies off walls and trees: later, quieter and duller."""
    out = list(x)
    dull = lowpass1(lowpass1(x, tone), tone)
    for delay, gain in taps:
        mix_into(out, dull, delay, gain)
    return out


def reverb(x, mix=0.25, size=1.0, tail=1.5):
    """A small Schroeder reverb: four combs into two all-passes."""
    x = list(x) + [0.0] * secs(tail)
    combs = [int(d * size) for d in (1557, 1617, 1491, 1422)]
    feedback = 0.80
    wet = [0.0] * len(x)
    for d in combs:
        buf = [0.0] * d
        idx, damp = 0, 0.0
        for i, v in enumerate(x):
            y = buf[idx]
            damp = y * 0.6 + damp * 0.4
            buf[idx] = v + damp * feedback
            idx = (idx + 1) % d
            wet[i] += y * 0.25
    for d, g in ((225, 0.5), (556, 0.5)):
        buf = [0.0] * d
        idx = 0
        for i, v in enumerate(wet):
            b = buf[idx]
            y = -v + b
            buf[idx] = v + b * g
            idx = (idx + 1) % d
            wet[i] = y
    return [a + mix * w for a, w in zip(x, wet)]


def finish(x, fade_in=0.002, fade_out=0.03):
    """DC removal, trailing silence trimmed, fades to zero at both ends, peak at 1."""
    x = highpass1(x, 25.0)
    # Drop the inaudible tail but keep the fade's room.
    peak = max(abs(v) for v in x) or 1.0
    end = len(x)
    while end > 1 and abs(x[end - 1]) < peak * 1e-4:
        end -= 1
    x = x[: min(len(x), end + secs(fade_out))]
    n_in, n_out = max(1, secs(fade_in)), max(1, secs(fade_out))
    for i in range(min(n_in, len(x))):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_in)
    for i in range(min(n_out, len(x))):
        x[len(x) - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / n_out)
    x[0] = 0.0
    x[-1] = 0.0
    peak = max(abs(v) for v in x) or 1.0
    return [v / peak for v in x]


# ---------------------------------------------------------------- loudness

class Meter:
    """EBU R 128 by libebur128: a mono sound as the game plays it, on both channels."""
    MODE_M, MODE_I, MODE_TRUE_PEAK = 1, 5, 49

    def __init__(self):
        name = ctypes.util.find_library("ebur128") or "libebur128.so.1"
        self.lib = lib = ctypes.CDLL(name)
        lib.ebur128_init.restype = ctypes.c_void_p
        lib.ebur128_init.argtypes = [ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        lib.ebur128_add_frames_double.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double), ctypes.c_size_t]
        for f in (lib.ebur128_loudness_momentary, lib.ebur128_loudness_global):
            f.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_double)]
        lib.ebur128_true_peak.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(ctypes.c_double)]
        lib.ebur128_destroy.argtypes = [ctypes.POINTER(ctypes.c_void_p)]

    def measure(self, x):
        """(loudest 400 ms in LUFS, integrated LUFS, true peak in dBTP) of x at 16 bits."""
        lib = self.lib
        st = ctypes.c_void_p(lib.ebur128_init(2, RATE, self.MODE_I | self.MODE_TRUE_PEAK))
        q = [round(max(-1.0, min(1.0, v)) * 32767) / 32768 for v in x]
        q += [0.0] * max(0, secs(0.4) - len(q))
        hop, loudest, out = secs(0.1), -70.0, ctypes.c_double()
        for at in range(0, len(q), hop):
            part = q[at:at + hop]
            frames = (ctypes.c_double * (2 * len(part)))(*[v for v in part for _ in (0, 1)])
            lib.ebur128_add_frames_double(st, frames, len(part))
            if at + len(part) >= secs(0.4) and lib.ebur128_loudness_momentary(st, ctypes.byref(out)) == 0:
                if math.isfinite(out.value):
                    loudest = max(loudest, out.value)
        lib.ebur128_loudness_global(st, ctypes.byref(out))
        integrated = out.value if math.isfinite(out.value) else -70.0
        lib.ebur128_true_peak(st, 0, ctypes.byref(out))
        peak = 20 * math.log10(out.value) if out.value > 0 else -70.0
        lib.ebur128_destroy(ctypes.byref(st))
        return loudest, integrated, peak


def limit(x, ceiling, attack=0.0015, release=0.06):
    """A look-ahead peak limiter: the gain comes down ahead of each peak over
    the attack time and recovers over the release, so nothing passes ceiling."""
    n_att = max(1, secs(attack))
    need = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in x]
    # The least gain wanted within the next attack's span, smoothed.
    gain, out = [1.0] * len(x), 1.0
    for i in range(len(x) - 1, -1, -1):  # backwards: reach each peak ahead of it
        out = min(need[i], out + (1.0 - out) / n_att)
        gain[i] = out
    rel = math.exp(-1.0 / (release * RATE))
    g = 1.0
    for i in range(len(x)):
        g = gain[i] if gain[i] < g else gain[i] + (g - gain[i]) * rel
        gain[i] = g
    return [v * g for v, g in zip(x, gain)]


def set_loudness(x, meter, target, integrated=False):
    """x scaled so that its loudness (loudest 400 ms, or integrated) is target,
    limited to the true-peak ceiling."""
    ceiling = 10 ** (PEAK_DBTP / 20)
    for _ in range(8):
        loudest, whole, peak = meter.measure(x)
        level = whole if integrated else loudest
        if abs(level - target) < 0.15 and peak <= PEAK_DBTP:
            break
        x = [v * 10 ** ((target - level) / 20) for v in x]
        # Sample peaks under a lower ceiling, for the ones between the samples.
        x = limit(x, ceiling * 0.93)
    return x


def write_wave(path, x):
    data = array.array("h", (int(round(max(-1.0, min(1.0, v)) * 32767)) for v in x))
    if sys.byteorder == "big":
        data.byteswap()
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


# ---------------------------------------------------------------- the sounds

def shot_parts(rng, length=0.72, wash_tau=0.11):
    """A rifle shot across a yard: the crack (a few ms of broad noise centred
    on 1-4 kHz), the body (band-passed noise with a short, heavy thump under
    it), and the yard's answer, dying away over wash_tau."""
    n = secs(length)
    crack = envelope(formants(noise(n, rng), [lambda t: (2600, 1.2, 1.0), lambda t: (1400, 1.5, 0.6)]),
                     lambda t: min(1.0, t / 0.0004) * math.exp(-t / 0.004))
    body = envelope(formants(noise(n, rng), [lambda t: (1800 - 900 * min(1.0, t / 0.08), 1.1, 1.0),
                                            lambda t: (3200, 2.0, 0.5)]),
                    lambda t: min(1.0, t / 0.001) * math.exp(-t / 0.035))
    thump = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (60 + 110 * math.exp(-t / 0.015)) / RATE
        thump.append(math.sin(phase) * math.exp(-t / 0.04) * min(1.0, t / 0.001))
    # The yard: a dense, darkening wash after the first reflections.
    wash = envelope(formants(noise(n, rng), [lambda t: (1500 - 700 * min(1.0, t / 0.5), 0.8, 1.0)]),
                    lambda t: min(1.0, t / 0.03) * math.exp(-t / wash_tau))
    x = [0.0] * n
    mix_into(x, crack, 0, 1.0)
    mix_into(x, body, 0, 0.9)
    mix_into(x, thump, 0, 0.15)
    mix_into(x, wash, 0.012, 0.22)
    # Driven hard, as a shot close by is: denser without a longer peak.
    top = max(abs(v) for v in x)
    return [math.tanh(2.0 * v / top) for v in x]


def gunshot(rng):
    x = echoes(shot_parts(rng), [(0.07, 0.22), (0.16, 0.12)], tone=2200)
    # By 0.7 s the yard has gone quiet (about -50 dB); the last of it fades.
    return finish(x[: secs(0.7)], fade_in=0.0004, fade_out=0.2)


def short_shot(rng):
    """The player's own shot, short: the crack and body with a quick yard, so
    what it struck is heard right after it."""
    x = echoes(shot_parts(rng, length=0.3, wash_tau=0.04), [(0.05, 0.12)], tone=2200)
    return envelope(x, lambda t: 1.0 if t < 0.12 else 0.5 + 0.5 * math.cos(math.pi * min(1.0, (t - 0.12) / 0.18)))


def thud(rng, freq=95.0, tau=0.06, length=0.3, bright=1.0):
    """A body struck: a falling low thump and a short slap of mid noise."""
    n = secs(length)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += TWO_PI * (freq + 1.2 * freq * math.exp(-t / 0.02)) / RATE
        out.append(math.sin(phase) * math.exp(-t / tau) * min(1.0, t / 0.002))
    slap = envelope(formants(noise(n, rng), [lambda t: (900, 1.5, 1.0), lambda t: (2200 * bright, 2.0, 0.5)]),
                    lambda t: min(1.0, t / 0.001) * math.exp(-t / 0.018))
    mix_into(out, slap, 0, 0.8)
    return out


def raider_hit(rng):
    """A raider struck but standing: the shot, then a meaty smack on it."""
    x = short_shot(rng)
    mix_into(x, thud(rng, freq=140, tau=0.05, length=0.25, bright=1.2), 0.035, 0.9)
    # The raider's grunt: short, low and rough.
    length = 0.16
    grunt = saw(glide([(0.0, 210), (0.05, 240), (length, 170)]), length, jitter=0.08, rng=rng)
    grunt = formants(grunt, [lambda t: (650, 4.0, 1.0), lambda t: (1250, 6.0, 0.6)])
    mix_into(x, envelope(grunt, adsr(0.008, 0.04, 0.7, 0.07, length)), 0.06, 0.45)
    return finish(small_speaker_safe(x), fade_in=0.0004, fade_out=0.08)


def raider_kill(rng):
    """A raider down: the shot, a heavy smack, a falling yelp and the body
    hitting the ground."""
    x = short_shot(rng)
    mix_into(x, thud(rng, freq=120, tau=0.07, length=0.3), 0.03, 1.0)
    length = 0.42
    f0 = glide([(0.0, 520), (0.05, 700), (0.25, 380), (length, 190)])
    yelp = saw(f0, length, jitter=0.04, rng=rng)
    yelp = formants(yelp, [lambda t: (900, 4.0, 1.0), lambda t: (1700, 6.0, 0.6), lambda t: (2800, 8.0, 0.25)])
    yelp = envelope(yelp, adsr(0.01, 0.1, 0.7, 0.2, length))
    mix_into(x, yelp, 0.07, 0.55)
    mix_into(x, thud(rng, freq=70, tau=0.08, length=0.3, bright=0.6), 0.5, 0.6)
    return finish(small_speaker_safe(x), fade_in=0.0004, fade_out=0.1)


def ricochet_miss(rng):
    """A miss: the shot, then the bullet whining off a stone and a puff of dirt."""
    x = short_shot(rng)
    length = 0.45
    f0 = glide([(0.0, 3400), (0.08, 2900), (length, 1500)])
    whine = []
    phase = 0.0
    for i in range(secs(length)):
        t = i / RATE
        phase += TWO_PI * f0(t) / RATE
        whine.append(math.sin(phase) + 0.25 * math.sin(2 * phase))
    whine = envelope(whine, lambda t: min(1.0, t / 0.01) * math.exp(-t / 0.14))
    mix_into(x, whine, 0.06, 0.35)
    dirt = envelope(formants(noise(secs(0.2), rng), [lambda t: (600, 1.0, 1.0), lambda t: (3000, 1.0, 0.5)]),
                    lambda t: min(1.0, t / 0.002) * math.exp(-t / 0.04))
    mix_into(x, dirt, 0.05, 0.35)
    return finish(x, fade_in=0.0004, fade_out=0.1)


def wrong_buzz(rng):
    """An animal shot by mistake: the shot, then a plain "wrong": two low,
    buzzing notes that fall, unmistakable under any music."""
    x = short_shot(rng)
    for at, freq, length in ((0.12, 311.13, 0.2), (0.34, 233.08, 0.42)):
        a = saw(lambda t, f=freq: f, length)
        b = saw(lambda t, f=freq: f * 1.012, length)
        tone = [0.5 * (u + v) for u, v in zip(a, b)]
        tone = swept_lowpass(tone, lambda t: 2600.0, q=1.4)
        mix_into(x, envelope(tone, adsr(0.008, 0.05, 0.85, 0.06, length)), at, 0.5)
    return finish(x, fade_in=0.0004, fade_out=0.06)


def attacked(rng):
    """A gunman's shot at the player: far off and dull, then the hit on the
    player close by: a hard blow and a short ring in the ears."""
    far = lowpass1(lowpass1(shot_parts(rng, length=0.5, wash_tau=0.2), 1400), 1800)
    far = echoes(far, [(0.11, 0.35), (0.26, 0.2)], tone=1200)
    x = [0.0] * secs(1.2)
    mix_into(x, far, 0, 0.55)
    mix_into(x, thud(rng, freq=80, tau=0.09, length=0.35, bright=0.9), 0.16, 1.0)
    ring = []
    for i in range(secs(0.7)):
        t = i / RATE
        ring.append(math.sin(TWO_PI * 2350 * t) * math.exp(-t / 0.18) * min(1.0, t / 0.01))
    mix_into(x, ring, 0.17, 0.1)
    return finish(small_speaker_safe(x), fade_in=0.0004, fade_out=0.15)


def wolf_howl(rng):
    length = 3.4
    f0 = glide([(0.0, 370), (0.55, 600), (0.9, 640), (2.1, 655), (2.8, 540), (3.3, 430)])
    drift = [0.0]

    def pitch(t):
        # A slow vibrato that grows as the howl opens, and a little unsteadiness.
        drift[0] = drift[0] * 0.9995 + rng.uniform(-0.02, 0.02)
        depth = 7.0 * min(1.0, max(0.0, (t - 0.6) / 0.8))
        return f0(t) + depth * math.sin(TWO_PI * 5.2 * t) + drift[0]

    tone = harmonics(pitch, length, [1.0, 0.32, 0.12, 0.05, 0.02])
    breath = formants(noise(len(tone), rng), [lambda t: (2 * f0(t), 3.0, 0.3), lambda t: (1900, 2.0, 0.15)])
    x = [a + 0.06 * b for a, b in zip(tone, breath)]
    x = envelope(x, glide([(0.0, 0.0), (0.35, 0.8), (1.2, 1.0), (2.4, 0.9), (3.0, 0.5), (3.4, 0.0)]))
    x = reverb(x, mix=0.35, size=1.3, tail=1.2)
    return finish(x, fade_in=0.01, fade_out=0.08)


def pig_oinks(rng):
    x = []
    for at, length, lift in ((0.0, 0.24, 1.0), (0.34, 0.2, 1.12), (0.62, 0.3, 0.95)):
        f0 = glide([(0.0, 150 * lift), (0.05, 190 * lift), (length * 0.7, 165 * lift), (length, 120 * lift)])
        src = saw(f0, length, jitter=0.12, rng=rng)
        # A snort of breath at the start of each grunt.
        snort = envelope(noise(len(src), rng), lambda t: 0.5 * math.exp(-t / 0.03))
        src = [a + b for a, b in zip(src, snort)]
        voiced = formants(src, [
            lambda t: (280, 5.0, 0.9),  # the nose
            lambda t, L=length: (480 + 120 * t / L, 6.0, 1.0),
            lambda t, L=length: (900 + 900 * min(1.0, t / (0.6 * L)), 8.0, 0.7),  # "oi": the second formant climbs
            lambda t: (2600, 9.0, 0.25),
        ])
        # Grunts are rough: a quick flutter of the loudness.
        voiced = envelope(voiced, lambda t, L=length: adsr(0.012, 0.05, 0.75, 0.09, L)(t) *
                          (0.75 + 0.25 * math.sin(TWO_PI * 31 * t)))
        mix_into(x, voiced, at)
    x = echoes(x, [(0.05, 0.15), (0.09, 0.07)])
    return finish(small_speaker_safe(x), fade_in=0.003, fade_out=0.04)


def cow_moo(rng):
    length = 2.0
    f0 = glide([(0.0, 98), (0.35, 122), (1.3, 118), (1.8, 100), (2.0, 92)])
    vib = lambda t: f0(t) * (1 + 0.008 * math.sin(TWO_PI * 4.5 * t))
    src = saw(vib, length, jitter=0.01, rng=rng)
    # "mmm" with the mouth shut, opening to "ooo" and a wide "aw", closing again.
    f1 = glide([(0.0, 240), (0.3, 260), (0.6, 420), (1.2, 560), (1.7, 430), (2.0, 320)])
    f2 = glide([(0.0, 1000), (0.3, 900), (0.7, 850), (1.2, 1050), (2.0, 900)])
    open_mouth = glide([(0.0, 0.15), (0.3, 0.2), (0.7, 1.0), (1.6, 1.0), (2.0, 0.4)])
    voiced = formants(src, [
        lambda t: (f1(t), 5.0, 1.0),
        lambda t: (f2(t), 7.0, 0.55 * open_mouth(t)),
        lambda t: (2400, 8.0, 0.18 * open_mouth(t)),
        lambda t: (200, 3.0, 0.6 * (1.2 - open_mouth(t))),  # the hum through the nose
    ])
    breath = formants(noise(len(src), rng), [lambda t: (f2(t), 3.0, 0.08)])
    x = [a + b for a, b in zip(voiced, breath)]
    x = envelope(x, adsr(0.18, 0.3, 0.85, 0.45, length))
    x = reverb(x, mix=0.18, size=0.9, tail=0.6)
    return finish(small_speaker_safe(x), fade_in=0.005, fade_out=0.06)


def sheep_baa(rng):
    length = 1.15
    f0 = glide([(0.0, 300), (0.08, 345), (0.6, 355), (1.15, 305)])
    # The bleat's quaver: pitch and loudness shake about ten times a second.
    pitch = lambda t: f0(t) * (1 + 0.045 * math.sin(TWO_PI * 9.5 * t))
    src = saw(pitch, length, jitter=0.02, rng=rng)
    f1 = glide([(0.0, 350), (0.06, 780), (0.8, 820), (1.15, 650)])
    f2 = glide([(0.0, 1100), (0.1, 1300), (0.7, 1400), (1.15, 1750)])
    voiced = formants(src, [
        lambda t: (f1(t), 6.0, 1.0),
        lambda t: (f2(t), 8.0, 0.7),
        lambda t: (2700, 10.0, 0.35),
        lambda t: (3500, 10.0, 0.12),
    ])
    breath = formants(noise(len(src), rng), [lambda t: (f2(t), 4.0, 0.12)])
    x = [a + b for a, b in zip(voiced, breath)]
    x = envelope(x, lambda t: adsr(0.03, 0.1, 0.9, 0.3, length)(t) * (0.6 + 0.4 * math.sin(TWO_PI * 9.5 * t + 1.2) ** 2))
    x = reverb(x, mix=0.15, size=0.8, tail=0.5)
    return finish(x, fade_in=0.004, fade_out=0.05)


def dog_barks(rng):
    x = []
    for at, lift in ((0.0, 1.0), (0.33, 1.06)):
        # Long enough for the bark and its filters' ring to end on their own.
        length = 0.3
        f0 = glide([(0.0, 260 * lift), (0.025, 470 * lift), (0.09, 420 * lift), (0.2, 250 * lift), (0.3, 230 * lift)])
        src = saw(f0, length, jitter=0.06, rng=rng)
        rough = noise(len(src), rng)
        src = [0.7 * a + 0.45 * b for a, b in zip(src, rough)]
        f1 = glide([(0.0, 380), (0.03, 720), (0.12, 650), (0.2, 450), (0.3, 420)])
        voiced = formants(src, [
            lambda t: (f1(t), 4.0, 1.0),
            lambda t: (1550, 6.0, 0.6),
            lambda t: (2600, 7.0, 0.3),
        ])
        # A fast decay that reaches silence smoothly well before the end.
        voiced = envelope(voiced, lambda t: min(1.0, t / 0.004) * math.exp(-max(0.0, t - 0.02) / 0.05)
                          * (0.5 + 0.5 * math.cos(math.pi * min(1.0, max(0.0, t - 0.16) / 0.12))))
        mix_into(x, voiced, at)
    x = echoes(x, [(0.08, 0.2), (0.17, 0.08)])
    return finish(x, fade_in=0.002, fade_out=0.05)


def farm_horn(rng):
    x = []
    for at, freq, length in ((0.0, 220.0, 0.34), (0.42, 293.66, 1.1)):
        # Each note scoops up into pitch, as a blown horn does; a slow vibrato comes in late.
        pitch = lambda t, f=freq: f * (1 - 0.025 * math.exp(-t / 0.03)) * (1 + 0.004 * min(1.0, t / 0.5) *
                                                                         math.sin(TWO_PI * 5.5 * t))
        a = saw(pitch, length)
        b = saw(lambda t, p=pitch: p(t) * 1.004, length)
        env = adsr(0.05, 0.12, 0.85, 0.12, length)
        tone = [0.5 * (u + v) for u, v in zip(a, b)]
        # Brass brightens as it gets louder.
        tone = swept_lowpass(tone, lambda t, e=env: 250 + 3200 * e(t), q=1.1)
        mix_into(x, envelope(tone, env), at)
    x = reverb(x, mix=0.3, size=1.2, tail=1.0)
    return finish(small_speaker_safe(x), fade_in=0.004, fade_out=0.06)


# The jingle: a falling, bouncing arpeggio in C, four bars at 132 a minute and a final chord.
BEAT = 60.0 / 132


def midi_hz(key):
    return 440.0 * 2 ** ((key - 69) / 12)


def mallet(freq, length, rng):
    n = secs(length)
    out = []
    for i in range(n):
        t = i / RATE
        out.append(math.sin(TWO_PI * freq * t) * math.exp(-t / 0.35) +
                   0.35 * math.sin(TWO_PI * 4.0 * freq * t) * math.exp(-t / 0.05) +
                   0.12 * math.sin(TWO_PI * 9.9 * freq * t) * math.exp(-t / 0.012))
    click = envelope(highpass1(noise(secs(0.01), rng), 2000), lambda t: math.exp(-t / 0.002))
    mix_into(out, click, 0, 0.15)
    return envelope(out, lambda t: min(1.0, t / 0.001))


def pluck(freq, length, rng, damping=0.996):
    period = max(2, int(RATE / freq))
    buf = [rng.uniform(-1, 1) for _ in range(period)]
    out = []
    for i in range(secs(length)):
        v = buf[i % period]
        nxt = buf[(i + 1) % period]
        buf[i % period] = damping * 0.5 * (v + nxt)
        out.append(v)
    return lowpass1(out, 1500)


def bell(freq, length):
    out = []
    for i in range(secs(length)):
        t = i / RATE
        index = 1.8 * math.exp(-t / 0.4)
        out.append(math.sin(TWO_PI * freq * t + index * math.sin(TWO_PI * 3.5 * freq * t)) * math.exp(-t / 1.1))
    return out


def woodblock(rng):
    src = noise(secs(0.06), rng)
    src = formants(src, [lambda t: (1800, 12.0, 1.0), lambda t: (900, 10.0, 0.4)])
    return envelope(src, lambda t: min(1.0, t / 0.0008) * math.exp(-t / 0.012))


def pad_chord(keys, length):
    out = [0.0] * secs(length)
    for k in keys:
        f = midi_hz(k)
        for detune in (0.997, 1.003):
            tone = saw(lambda t, ff=f * detune: ff, length)
            mix_into(out, tone, 0, 0.5)
    out = swept_lowpass(out, glide([(0.0, 400), (0.08, 2600), (length, 700)]), q=0.8)
    return envelope(out, adsr(0.02, 0.4, 0.6, length - 0.45, length))


def intro_jingle(rng):
    x = [0.0] * secs(9.2)
    eighth = BEAT / 2
    bars = [
        [79, 76, 72, 67, 72, 76, 79, 84],  # C: falls and bounces back up
        [81, 77, 72, 69, 72, 77, 81, 84],  # F
        [83, 79, 74, 71, 74, 79, 83, 86],  # G
        [84, 79, 76, 72, 76, 72, 67, 71],  # C, down towards the last chord
    ]
    basses = [(48, 43), (41, 48), (43, 50), (48, 43)]
    for b, notes in enumerate(bars):
        bar_start = b * 4 * BEAT
        for i, key in enumerate(notes):
            mix_into(x, mallet(midi_hz(key), 0.9, rng), bar_start + i * eighth, 0.55)
        for j, key in enumerate(basses[b]):
            mix_into(x, pluck(midi_hz(key), 1.5, rng), bar_start + j * 2 * BEAT, 0.7)
        for beat in range(4):
            mix_into(x, woodblock(rng), bar_start + beat * BEAT, 0.35 if beat % 2 else 0.5)
    end = 4 * 4 * BEAT
    chord = pad_chord([60, 64, 67, 72], 9.2 - end - 0.1)
    mix_into(x, chord, end, 0.22)
    for key, delay in ((79, 0.0), (84, 0.08), (88, 0.16), (91, 0.24)):
        mix_into(x, bell(midi_hz(key), 1.6), end + delay, 0.25)
    mix_into(x, pluck(midi_hz(36), 1.8, rng, damping=0.998), end, 0.8)
    x = reverb(x, mix=0.22, size=1.1, tail=0.4)
    x = x[: secs(9.3)]
    return finish(x, fade_in=0.002, fade_out=0.4)


def level_won(rng):
    """The level is won: a bright rising arpeggio in C over a held chord, and
    bells at the top."""
    x = [0.0] * secs(2.6)
    eighth = BEAT / 2
    for i, key in enumerate((72, 76, 79, 84, 88)):
        mix_into(x, mallet(midi_hz(key), 0.9, rng), i * eighth * 0.75, 0.5)
    top = 5 * eighth * 0.75
    mix_into(x, pad_chord([60, 64, 67, 72], 2.6 - top - 0.1), top, 0.2)
    for key, delay in ((84, 0.0), (88, 0.06), (91, 0.12), (96, 0.18)):
        mix_into(x, bell(midi_hz(key), 1.6), top + delay, 0.22)
    mix_into(x, pluck(midi_hz(36), 1.8, rng, damping=0.998), top, 0.8)
    x = reverb(x, mix=0.22, size=1.1, tail=0.4)
    return finish(x[: secs(2.8)], fade_in=0.002, fade_out=0.35)


def game_over(rng):
    """Game over: a slow fall in C minor, the last chord low and dark."""
    x = [0.0] * secs(3.4)
    beat = 60.0 / 84
    for i, key in enumerate((67, 63, 60, 55)):
        mix_into(x, mallet(midi_hz(key), 1.2, rng), i * beat * 0.5, 0.5)
        mix_into(x, pluck(midi_hz(key - 24), 1.2, rng), i * beat * 0.5, 0.45)
    end = 4 * beat * 0.5
    mix_into(x, pad_chord([48, 51, 55, 60], 3.4 - end - 0.1), end, 0.24)
    mix_into(x, pluck(midi_hz(36), 2.2, rng, damping=0.998), end, 0.9)
    mix_into(x, bell(midi_hz(60), 2.0), end, 0.18)
    x = reverb(x, mix=0.3, size=1.2, tail=0.6)
    return finish(x[: secs(3.8)], fade_in=0.002, fade_out=0.5)


SOUNDS = {
    "gundead": gunshot,
    "howl": wolf_howl,
    "pig": pig_oinks,
    "cow": cow_moo,
    "sheep": sheep_baa,
    "dog": dog_barks,
    "horn": farm_horn,
    "intromusic": intro_jingle,
    # What each outcome of a shot and an attack sounds like to the player.
    "hit": raider_hit,
    "kill": raider_kill,
    "miss": ricochet_miss,
    "wrong": wrong_buzz,
    "attacked": attacked,
    # The end of a level, won or lost.
    "levelwon": level_won,
    "gameover": game_over,
}
# Heard as music, by their integrated loudness.
MUSIC_SOUNDS = {"intromusic": MUSIC_LUFS, "levelwon": STINGER_LUFS, "gameover": STINGER_LUFS}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "assets")
    only = set(sys.argv[2:])  # some of the sounds, by name; all when none is named
    os.makedirs(out_dir, exist_ok=True)
    meter = Meter()
    for i, (name, make) in enumerate(SOUNDS.items()):
        if only and name not in only:
            continue
        samples = make(random.Random(1000 + i))
        music = name in MUSIC_SOUNDS
        samples = set_loudness(samples, meter, MUSIC_SOUNDS.get(name, EFFECT_LUFS), integrated=music)
        path = os.path.join(out_dir, name + ".wav")
        write_wave(path, samples)
        loudest, whole, peak = meter.measure(samples)
        print(f"{path}: {len(samples) / RATE:.2f} s, loudest 400 ms {loudest:.1f} LUFS, "
              f"integrated {whole:.1f} LUFS, true peak {peak:.1f} dBTP")


if __name__ == "__main__":
    main()
