"""The voice check's measures on signals whose answer is known: the formants and the
harmonics-to-noise of a synthetic vowel, and where a song's notes fall on its backing."""

import math
import sys
import unittest
from pathlib import Path

import numpy as np

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "content"))
from song_figures import figures  # noqa: E402
from voice_figures import formants, harmonicity  # noqa: E402

Rate = 22050


def vowel(resonances, f0=120.0, seconds=0.6):
    """A pulse train at f0 through one two-pole resonator per (frequency, bandwidth)."""
    x = np.zeros(int(seconds * Rate))
    x[:: int(Rate / f0)] = 1.0
    for freq, band in resonances:
        r = math.exp(-math.pi * band / Rate)
        a1, a2 = 2 * r * math.cos(2 * math.pi * freq / Rate), -r * r
        y = np.zeros_like(x)
        for n in range(len(x)):
            y[n] = x[n] + a1 * (y[n - 1] if n else 0) + a2 * (y[n - 2] if n > 1 else 0)
        x = y
    return 0.5 * x / np.abs(x).max()


class VoiceFigures(unittest.TestCase):
    def test_formants_are_found_and_a_stretch_is_measured_as_such(self):
        adult = [(700, 90), (1200, 100), (2600, 120)]
        found = formants(vowel(adult), Rate)
        for (expected, _), got in zip(adult, found):
            self.assertAlmostEqual(got / expected, 1, delta=0.08, msg=f"{expected} Hz")
        child = formants(vowel([(f * 1.2, b * 1.2) for f, b in adult]), Rate)
        self.assertAlmostEqual(float(np.mean(child / found)), 1.2, delta=0.05)

    def test_noise_lowers_the_harmonics_to_noise_ratio(self):
        clean = vowel([(700, 90), (1200, 100)])
        noisy = clean + np.random.default_rng(1).normal(0, clean.std() / 3, len(clean))
        self.assertGreater(harmonicity(clean, Rate), 15)
        self.assertLess(harmonicity(noisy, Rate), harmonicity(clean, Rate) - 6)


class SongFigures(unittest.TestCase):
    def test_notes_are_counted_on_the_steps_and_against_the_chord_of_their_bar(self):
        # 120 beats a minute, four steps a bar: a step is a beat, 0.5 s; a bar is 2 s.
        note = lambda vowel, midi, seconds=0.5: {  # noqa: E731
            "vowel": vowel, "midi": midi, "seconds": seconds, "written": 0.5, "beats": 1}
        song = {"tempo": 120, "steps": 4, "length": 8,
                "chords": [{"root": 0, "minor": False, "seventh": False},   # C
                           {"root": 7, "minor": False, "seventh": False}],  # G
                "lines": [{"onset": 0.98, "notes": [note(1.01, 60), note(1.26, 62)]},
                          {"onset": 2.0, "notes": [note(2.56, 62), note(3.0, 64, 0.2)]}]}
        f = figures(song)
        self.assertEqual((f["on_step"], f["notes"]), (2, 4))  # 1.26 and 2.56 are off
        self.assertEqual((f["on_beat"], f["lines"]), (1, 2))  # 2.56: 60 ms after a beat
        # Held a beat or more: C in a C bar, D in a C bar, D in a G bar; E is short.
        self.assertEqual((f["in_chord"], f["long"]), (2, 3))
        self.assertAlmostEqual(min(f["kept"]), 0.4)


if __name__ == "__main__":
    unittest.main()
