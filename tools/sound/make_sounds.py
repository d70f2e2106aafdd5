#!/usr/bin/python3
"""Synthesises every sound of tools/asset_names.txt into OUT/Sounds/<name>.ogg.

Usage: make_sounds.py ASSET_LIST OUT_DIR WORK_DIR

Everything is computed here from oscillators and seeded noise, so a run always
yields the same samples; oggenc gets a fixed serial number per file so the OGG
streams are byte-identical too.
"""
import math
import os
import struct
import subprocess
import sys
import wave

RATE = 44100
TWO_PI = 2 * math.pi


class Noise:
    """Small LCG so noise never depends on Python's random module version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2147483648.0 - 1.0


def buf(seconds):
    return [0.0] * int(seconds * RATE)


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


def add_tone(out, start, dur, freq, amp, partials=((1, 1.0),), attack=0.005, decay=None,
             release=0.02, vibrato=0.0, glide=0.0, wrap=False):
    """Adds a sum of sine partials with an exponential decay.

    decay is the time for the level to fall by 60 dB (None: sustain at amp).
    glide bends the pitch by that many semitones over the note."""
    n0 = int(start * RATE)
    n = int(dur * RATE)
    total = len(out)
    k_decay = (6.9 / (decay * RATE)) if decay else 0.0
    phases = [0.0] * len(partials)
    rel_n = max(1, int(release * RATE))
    att_n = max(1, int(attack * RATE))
    for i in range(n):
        t = i / RATE
        env = amp * math.exp(-k_decay * i)
        if i < att_n:
            env *= i / att_n
        if i > n - rel_n:
            env *= max(0.0, (n - i) / rel_n)
        f = freq * (2 ** (glide * t / dur / 12.0)) if glide else freq
        if vibrato:
            f *= 1 + vibrato * math.sin(TWO_PI * 5.5 * t)
        s = 0.0
        for j, (mult, a) in enumerate(partials):
            phases[j] += TWO_PI * f * mult / RATE
            s += a * math.sin(phases[j])
        idx = n0 + i
        if idx >= total:
            if not wrap:
                break
            idx -= total
        out[idx] += env * s


def add_noise(out, start, dur, amp, seed, lowpass=0.5, highpass=0.0, decay=None, attack=0.002,
              sweep=None):
    """Filtered noise burst. lowpass/highpass are one-pole coefficients (0..1);
    sweep=(from, to) moves the low-pass over the burst."""
    rnd = Noise(seed)
    n0 = int(start * RATE)
    n = int(dur * RATE)
    lp = 0.0
    hp_prev_in = hp = 0.0
    k_decay = (6.9 / (decay * RATE)) if decay else 0.0
    att_n = max(1, int(attack * RATE))
    for i in range(n):
        a = lowpass if not sweep else sweep[0] + (sweep[1] - sweep[0]) * i / n
        x = rnd.next()
        lp += a * (x - lp)
        y = lp
        if highpass:
            hp = highpass * (hp + y - hp_prev_in)
            hp_prev_in = y
            y = hp
        env = amp * math.exp(-k_decay * i) * min(1.0, i / att_n)
        if i > n - 64:
            env *= (n - i) / 64
        if n0 + i < len(out):
            out[n0 + i] += env * y


BELL = ((1, 1.0), (2.0, 0.35), (3.01, 0.18), (4.2, 0.08))
PIANO = ((1, 1.0), (2, 0.4), (3, 0.15), (4, 0.06))
PLUCK = ((1, 1.0), (2, 0.5), (3, 0.25), (5, 0.08))
SOFT = ((1, 1.0), (2, 0.12))


def normalise(samples, rms_target_db, peak_db=-1.0):
    """Scales so the loudest 50 ms window has the target RMS, then tames peaks."""
    win = int(0.05 * RATE)
    best = 0.0
    acc = 0.0
    sq = [s * s for s in samples]
    for i, v in enumerate(sq):
        acc += v
        if i >= win:
            acc -= sq[i - win]
        if acc > best:
            best = acc
    rms = math.sqrt(best / win) if best > 0 else 1.0
    gain = 10 ** (rms_target_db / 20.0) / rms
    peak = 10 ** (peak_db / 20.0)
    out = []
    for s in samples:
        v = s * gain
        if abs(v) > peak * 0.8:
            # soft knee above 80 % of the ceiling
            sign = 1 if v > 0 else -1
            over = abs(v) - peak * 0.8
            v = sign * (peak * 0.8 + peak * 0.2 * math.tanh(over / (peak * 0.2)))
        out.append(v)
    return out


def fade_out(samples, seconds):
    n = int(seconds * RATE)
    for i in range(n):
        samples[-1 - i] *= i / n
    return samples


# ---------------------------------------------------------------- effects

def deal_one():
    out = buf(0.16)
    add_noise(out, 0.0, 0.09, 0.9, 11, sweep=(0.9, 0.25), highpass=0.6, decay=0.07)
    add_noise(out, 0.004, 0.05, 0.5, 12, lowpass=0.08, decay=0.04)
    add_tone(out, 0.0, 0.06, 210, 0.25, decay=0.05, glide=-5)
    return out


def button_click():
    out = buf(0.09)
    add_tone(out, 0.0, 0.06, 1450, 0.6, SOFT, attack=0.001, decay=0.035)
    add_tone(out, 0.0, 0.05, 760, 0.5, SOFT, attack=0.001, decay=0.04)
    add_noise(out, 0.0, 0.015, 0.35, 21, lowpass=0.6, decay=0.01)
    return out


def select():
    out = buf(0.2)
    add_tone(out, 0.0, 0.09, midi(81), 0.5, PLUCK, attack=0.002, decay=0.12)
    add_tone(out, 0.05, 0.14, midi(88), 0.45, PLUCK, attack=0.002, decay=0.14)
    add_noise(out, 0.0, 0.05, 0.25, 31, sweep=(0.7, 0.2), highpass=0.5, decay=0.04)
    return out


def put():
    out = buf(0.16)
    add_noise(out, 0.0, 0.07, 0.8, 41, lowpass=0.12, decay=0.05)
    add_tone(out, 0.0, 0.1, 150, 0.6, SOFT, attack=0.001, decay=0.07, glide=-4)
    add_noise(out, 0.0, 0.03, 0.3, 42, sweep=(0.8, 0.3), highpass=0.7, decay=0.02)
    return out


def move():
    out = buf(0.24)
    add_noise(out, 0.0, 0.22, 0.8, 51, sweep=(0.05, 0.5), highpass=0.85, attack=0.06, decay=0.25)
    return out


def hint():
    out = buf(0.9)
    add_tone(out, 0.0, 0.8, midi(88), 0.5, BELL, attack=0.002, decay=0.7)
    add_tone(out, 0.11, 0.78, midi(95), 0.4, BELL, attack=0.002, decay=0.7)
    return out


def undo():
    out = buf(0.3)
    add_noise(out, 0.0, 0.2, 0.5, 61, sweep=(0.5, 0.05), highpass=0.8, attack=0.01, decay=0.2)
    add_tone(out, 0.02, 0.22, midi(79), 0.45, PLUCK, attack=0.003, decay=0.25, glide=-7)
    return out


def collect():
    out = buf(1.5)
    for i, note in enumerate((72, 76, 79, 84, 88)):
        add_tone(out, i * 0.075, 1.1, midi(note), 0.42, BELL, attack=0.002, decay=0.9)
    add_noise(out, 0.25, 0.9, 0.12, 71, sweep=(0.9, 0.6), highpass=0.95, attack=0.1, decay=0.8)
    add_tone(out, 0.4, 1.0, midi(96), 0.18, BELL, decay=0.8)
    return out


def win():
    out = buf(3.4)
    brass = ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.2), (5, 0.12))
    steps = [(0.0, 67), (0.14, 72), (0.28, 76), (0.42, 79)]
    for t, n in steps:
        add_tone(out, t, 0.16, midi(n), 0.35, brass, attack=0.01, decay=0.6)
    for n in (72, 76, 79, 84):
        add_tone(out, 0.58, 2.6, midi(n), 0.28, brass, attack=0.02, decay=2.2, vibrato=0.004)
    add_tone(out, 0.58, 2.6, midi(48), 0.4, PIANO, attack=0.01, decay=2.0)
    for i, n in enumerate((84, 88, 91, 96, 100)):
        add_tone(out, 0.6 + i * 0.09, 1.6, midi(n), 0.16, BELL, decay=1.2)
    add_noise(out, 0.6, 2.2, 0.08, 81, sweep=(0.95, 0.7), highpass=0.96, attack=0.2, decay=2.0)
    return fade_out(out, 0.3)


def lost():
    out = buf(2.0)
    for i, n in enumerate((67, 66, 65)):
        add_tone(out, i * 0.38, 0.42, midi(n), 0.5, SOFT + ((3, 0.1),), attack=0.02, decay=0.9,
                 release=0.06, vibrato=0.006)
    add_tone(out, 1.14, 0.85, midi(64), 0.5, SOFT + ((3, 0.1),), attack=0.02, decay=1.2,
             vibrato=0.012, glide=-1)
    add_tone(out, 1.14, 0.85, midi(40), 0.3, PIANO, decay=1.0)
    return fade_out(out, 0.2)


def background_1():
    """A soft harp run that drifts over the music now and then."""
    out = buf(3.0)
    notes = (72, 74, 76, 79, 81, 84, 86, 88)
    for i, n in enumerate(notes):
        add_tone(out, i * 0.09, 2.0, midi(n), 0.3, PLUCK, attack=0.002, decay=1.6)
    add_tone(out, 0.8, 2.0, midi(91), 0.18, BELL, decay=1.6)
    return fade_out(out, 0.4)


def background():
    """A calm 32-second loop: twelve bars at 90 BPM in C major.

    Notes that ring past the end wrap round to the start, so the loop has no seam."""
    beat = 60.0 / 90.0
    bar = 4 * beat
    out = buf(12 * bar)
    prog = [  # root, chord tones (midi)
        (48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (59, 62, 67)),
        (48, (60, 64, 67)), (45, (57, 60, 64)), (41, (57, 60, 65)), (43, (55, 59, 62)),
        (41, (57, 60, 65)), (43, (59, 62, 67)), (45, (57, 60, 64)), (43, (55, 59, 62)),
    ]
    melody = [  # (bar, beat, midi, beats)
        (0, 0, 76, 1.5), (0, 1.5, 79, 0.5), (0, 2, 81, 1), (0, 3, 79, 1),
        (1, 0, 76, 2), (1, 2, 72, 1), (1, 3, 74, 1),
        (2, 0, 76, 1), (2, 1, 77, 1), (2, 2, 81, 1.5), (2, 3.5, 79, 0.5),
        (3, 0, 79, 2), (3, 2, 74, 2),
        (4, 0, 76, 1.5), (4, 1.5, 79, 0.5), (4, 2, 84, 1), (4, 3, 83, 1),
        (5, 0, 81, 2), (5, 2, 79, 1), (5, 3, 76, 1),
        (6, 0, 77, 1), (6, 1, 76, 1), (6, 2, 74, 1), (6, 3, 72, 1),
        (7, 0, 74, 3), (7, 3, 71, 1),
        (8, 0, 72, 1), (8, 1, 77, 1), (8, 2, 81, 2),
        (9, 0, 79, 1), (9, 1, 74, 1), (9, 2, 79, 2),
        (10, 0, 76, 1), (10, 1, 72, 1), (10, 2, 76, 1), (10, 3, 81, 1),
        (11, 0, 79, 3), (11, 3, 74, 1),
    ]
    for b, (root, chord) in enumerate(prog):
        t0 = b * bar
        add_tone(out, t0, bar * 0.9, midi(root), 0.42, PIANO, attack=0.01, decay=2.4, wrap=True)
        add_tone(out, t0 + 2 * beat, bar * 0.45, midi(root + 7), 0.25, PIANO, attack=0.01,
                 decay=1.5, wrap=True)
        for k in range(4):
            # gently broken chord on every beat
            n = chord[(k + (1 if k % 2 else 0)) % 3]
            add_tone(out, t0 + k * beat, beat * 1.8, midi(n), 0.16, PIANO, attack=0.008,
                     decay=1.6, wrap=True)
            add_tone(out, t0 + k * beat + beat / 2, beat * 1.2, midi(chord[(k + 2) % 3] + 12), 0.07,
                     BELL, attack=0.004, decay=1.0, wrap=True)
    for b, bt, n, length in melody:
        add_tone(out, b * bar + bt * beat, length * beat + 0.5, midi(n), 0.3, BELL, attack=0.01,
                 decay=max(1.0, length * beat * 1.6), release=0.2, vibrato=0.003, wrap=True)
    return out


EFFECTS = {
    "deal_one": (deal_one, -18.0),
    "button_click": (button_click, -19.0),
    "select": (select, -18.0),
    "put": (put, -18.0),
    "move": (move, -19.0),
    "hint": (hint, -17.0),
    "undo": (undo, -17.0),
    "collect": (collect, -15.0),
    "win": (win, -14.0),
    "lost": (lost, -16.0),
    "background_1": (background_1, -22.0),
    "background": (background, -21.0),
}


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
                               for s in samples))


def read_sounds(path):
    names = []
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.strip()
            if line.startswith("sound "):
                names.append(line.split(" ", 1)[1])
    return names


def main():
    asset_list, out, work = sys.argv[1:4]
    names = read_sounds(asset_list)
    if set(names) != set(EFFECTS):
        sys.exit("sound list and synthesisers disagree: %s"
                 % sorted(set(names) ^ set(EFFECTS)))
    os.makedirs(os.path.join(out, "Sounds"), exist_ok=True)
    for serial, name in enumerate(names, start=1):
        make, level = EFFECTS[name]
        samples = normalise(make(), level)
        wav = os.path.join(work, name + ".wav")
        write_wav(wav, samples)
        quality = "3" if name == "background" else "4"
        subprocess.run(["oggenc", "--quiet", "-q", quality, "--serial", str(serial),
                        "-o", os.path.join(out, "Sounds", name + ".ogg"), wav], check=True)


if __name__ == "__main__":
    main()
