"""The voice check's word comparison: one spelling, sound-alikes heard, and the fewest
substitutions, insertions and deletions."""

import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "content"))
from voice_words import errors, normal  # noqa: E402


class VoiceWords(unittest.TestCase):
    def test_words_are_compared_without_case_or_punctuation_and_in_one_spelling(self):
        self.assertEqual(normal("What colour is it? It's RED!"),
                         ["what", "color", "is", "it", "it", "is", "red"])
        self.assertEqual(normal("Good-bye, Aye Aye."), ["good", "bye", "i", "i"])
        # What a listener cannot hear apart: the apostrophe, a contraction, a name's spacing.
        self.assertEqual(normal("Touch your friend's nose."), normal("Touch your friends' nose"))
        self.assertEqual(normal("I'm Tun Tun."), normal("I am Tuntun"))
        self.assertEqual(normal("Hello, Tun-Tun!"), ["hello", "tuntun"])
        self.assertEqual(normal("I have 2 eyes"), normal("I have two eyes"))
        self.assertEqual(normal(""), [])

    def test_errors_are_the_fewest_edits(self):
        cases = [
            ("this is a cat", "this is a cat", 0),
            ("this is a cat", "this is cat", 1),  # a deletion
            ("this is a cat", "this is a black cat", 1),  # an insertion
            ("this is a cat", "this is a hat", 1),  # a substitution
            ("this is a cat", "", 4),
            ("", "hello", 1),
        ]
        for said, heard, expected in cases:
            with self.subTest(said=said, heard=heard):
                self.assertEqual(errors(normal(said), normal(heard)), expected)


if __name__ == "__main__":
    unittest.main()
