"""How well a recogniser understands each voice of the built pack: every clip of
voices.tsv is heard by Whisper (hear.py) and what it heard is compared with the text.

    voice_words.py --content DIR --pack DIR --model DIR [--jobs N] [--worst N] [--goals]
                   [--heard FILE]

Word error: the fewest substitutions, insertions and deletions over the words said, after
both are lower-cased, stripped of punctuation and put in one spelling ("colour" is
"color", "2" is "two", "it's" is "it is", "Tun Tun" is "Tuntun"); words that sound the
same to a listener ("aye" and "I", "friend's" and "friends'") count as heard. Goals: at most 5 % on each voice's sentences of three words or more, 15 % on its
single words.
"""

import argparse
import os
import re
import sys
from multiprocessing import Pool
from pathlib import Path

# One thread a process, before NumPy starts its own: the clips are heard by --jobs processes.
os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")
sys.path.insert(0, str(Path(__file__).resolve().parent))
from hear import Whisper  # noqa: E402
from goals import report_goals  # noqa: E402

Model = None  # the recogniser, loaded before the workers fork, shared by them


def hear(path):
    return Model.hear(path)

SentenceGoal, WordGoal = 0.05, 0.15

Same = {
    "colour": "color", "colours": "colors", "favourite": "favorite", "grey": "gray",
    "neighbour": "neighbor", "mum": "mom", "aye": "i", "eye": "i", "mr": "mister",
    "ok": "okay", "hi": "hi", "hey": "hi",
}
# Said alike, written apart: a listener cannot hear which of them the text has.
Contractions = {
    "it's": "it is", "i'm": "i am", "what's": "what is", "that's": "that is",
    "let's": "let us", "you're": "you are", "he's": "he is", "she's": "she is",
    "there's": "there is", "don't": "do not", "isn't": "is not", "can't": "can not",
}
Names = {"tun tun": "tuntun"}  # the pupils' names, in any spacing
Numbers = "zero one two three four five six seven eight nine ten eleven twelve".split()


def normal(text):
    text = text.lower().replace("-", " ").replace("’", "'")
    for name, one in Names.items():
        text = re.sub(r"\b" + name.replace(" ", r"\W*") + r"\b", one, text)
    words = []
    for word in re.findall(r"[a-z0-9']+", text):
        word = Contractions.get(word.strip("'"), word).replace("'", "")
        if word.isdigit() and int(word) < len(Numbers):
            word = Numbers[int(word)]
        words += [Same.get(w, w) for w in word.split()]
    return [w for w in words if w]


def errors(said, heard):
    row = list(range(len(heard) + 1))
    for i, s in enumerate(said, 1):
        prev, row[0] = row[0], i
        for j, h in enumerate(heard, 1):
            prev, row[j] = row[j], min(row[j] + 1, row[j - 1] + 1, prev + (s != h))
    return row[-1]


def manifest(path):
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.lstrip().startswith("#"):
            yield [field.strip() for field in line.split("\t")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--model", required=True)
    parser.add_argument("--worst", type=int, default=12)
    parser.add_argument("--jobs", type=int, default=max(1, min(3, os.cpu_count() or 1)))
    parser.add_argument("--goals", action="store_true")
    parser.add_argument("--heard", help="a file to write every clip's text and hearing to")
    args = parser.parse_args()
    global Model
    Model = Whisper(Path(args.model))
    lines = [f[:3] for f in manifest(Path(args.content) / "voices.tsv")]
    with Pool(args.jobs) as pool:
        heard = pool.map(hear, [Path(args.pack) / (f[0] + ".wav") for f in lines], chunksize=4)
    clips = []
    for (path, voice, text), what in zip(lines, heard):
        said = normal(text)
        clips.append({"path": path, "voice": voice, "text": text, "heard": what,
                      "words": len(said), "errors": errors(said, normal(what))})

    if args.heard:
        with open(args.heard, "w", encoding="utf-8") as out:
            for c in clips:
                out.write(f"{c['path']}\t{c['voice']}\t{c['words']}\t{c['errors']}\t"
                          f"{c['text']}\t{c['heard']}\n")
    print(f"Word error by voice ({Path(args.model).name}):")
    print(f"{'voice':9} {'clips':>5} {'all':>6} {'sentences':>10} {'single words':>13}")
    missed = []
    for voice in dict.fromkeys(c["voice"] for c in clips):
        mine = [c for c in clips if c["voice"] == voice]

        def rate(items):
            words = sum(c["words"] for c in items)
            return sum(c["errors"] for c in items) / words if words else None

        sentences = rate([c for c in mine if c["words"] >= 3])
        single = rate([c for c in mine if c["words"] == 1])
        show = lambda r: "-" if r is None else f"{r:.1%}"  # noqa: E731
        print(f"{voice:9} {len(mine):5} {show(rate(mine)):>6} {show(sentences):>10} "
              f"{show(single):>13}")
        if sentences is not None and sentences > SentenceGoal:
            missed.append(f"{voice}: {sentences:.1%} of the words of sentences misheard")
        if single is not None and single > WordGoal:
            missed.append(f"{voice}: {single:.1%} of the single words misheard")

    worst = sorted((c for c in clips if c["errors"]), key=lambda c: -c["errors"] / c["words"])
    print(f"\nThe worst clips ({len(worst)} with an error):")
    for c in worst[: args.worst]:
        print(f"  {c['voice']:8} {c['path']}: said \"{c['text']}\", heard \"{c['heard']}\"")
    if args.goals:
        return report_goals(missed, "Every voice is understood within its goals.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
