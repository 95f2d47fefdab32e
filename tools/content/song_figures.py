"""How the songs are sung: where the notes fall against the backing, and how well a
recogniser understands the sung words. Reads what the content tool leaves beside its cache
for each song: NAME.json (every line's onset and, for each note, where its vowel starts,
its sung and written length and its pitch; the backing's tempo, steps and chords) and
NAME.vocals.wav (the voices of the mix alone).

    song_figures.py --songs DIR --model DIR [--jobs N] [--goals]

Figures per song: the notes whose vowel starts within 30 ms of a step of the backing (its
pattern's subdivision of the beat), the lines whose first vowel is within 30 ms of a beat,
the long notes (held a beat or more) that are tones of the chord under them, for the alphabet
song the letters sung at 70 % of their written length or more, and the word error of the
vocals, heard a few lines at a time.
"""

import argparse
import json
import os
import sys
from multiprocessing import Pool
from pathlib import Path

os.environ.setdefault("OPENBLAS_NUM_THREADS", "1")
os.environ.setdefault("OMP_NUM_THREADS", "1")
sys.path.insert(0, str(Path(__file__).resolve().parent))
import numpy as np  # noqa: E402
from hear import Rate, Whisper, log_mel, read_clip  # noqa: E402
from voice_words import errors, normal  # noqa: E402
from goals import report_goals  # noqa: E402

Goals = {"on_step": 0.90, "chord_tones": 0.80, "letters": 0.70, "word_error": 0.30}
Near = 0.030  # s
Window = 25.0  # s of vocals heard at once: the recogniser's window is 30 s

Model = None


def chord_tones(chord):
    third = 3 if chord["minor"] else 4
    tones = {0, third, 7} | ({10} if chord["seventh"] else set())
    return {(chord["root"] + t) % 12 for t in tones}


def off_grid(t, grid):
    return abs(t - round(t / grid) * grid)


def pieces(song):
    """The vocals cut at line onsets into pieces of up to Window seconds: (from, to, words)."""
    lines = song["lines"]
    out, start, words = [], None, []
    for i, line in enumerate(lines):
        end = lines[i + 1]["onset"] if i + 1 < len(lines) else song["length"]
        if start is None:
            start = line["onset"]
        words.append(line["words"])
        last = i + 1 == len(lines)
        if last or lines[i + 1]["onset"] - start > Window:
            out.append((max(0.0, start - 0.1), min(end, start + 29.5), " ".join(words)))
            start, words = None, []
    return out


def hear_piece(job):
    wav, start, end = job
    audio = read_clip(wav)[int(start * Rate) : int(end * Rate)]
    return Model.decode(Model.encode(log_mel(audio, Model.filters)))


def figures(song):
    beat = 60.0 / song["tempo"]
    step = 4 * beat / song["steps"]
    bar = 4 * beat
    notes = [n for line in song["lines"] for n in line["notes"]]
    on_step = sum(off_grid(n["vowel"], step) <= Near for n in notes)
    firsts = [line["notes"][0] for line in song["lines"] if line["notes"]]
    on_beat = sum(off_grid(n["vowel"], beat) <= Near for n in firsts)
    long = [n for n in notes if n["seconds"] >= beat - 1e-9]
    chords = song["chords"]  # one a bar, or a cycle of bars
    in_chord = sum(
        n["midi"] % 12 in chord_tones(chords[int(n["vowel"] // bar) % len(chords)]) for n in long)
    kept = [n["seconds"] / n["written"] for n in notes if n["written"] > 0]
    return {"notes": len(notes), "on_step": on_step, "lines": len(firsts), "on_beat": on_beat,
            "long": len(long), "in_chord": in_chord, "kept": kept,
            "worst_off": max((off_grid(n["vowel"], step) for n in notes), default=0.0)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--songs", required=True)
    parser.add_argument("--model", required=True)
    parser.add_argument("--jobs", type=int, default=max(1, min(3, os.cpu_count() or 1)))
    parser.add_argument("--goals", action="store_true")
    args = parser.parse_args()
    global Model
    Model = Whisper(Path(args.model))

    songs = []
    for file in sorted(Path(args.songs).rglob("*.json")):
        song = json.loads(file.read_text(encoding="utf-8"))
        song["vocals"] = str(file.with_suffix("")) + ".vocals.wav"
        songs.append(song)
    if not songs:
        print(f"song_figures: no songs in {args.songs}", file=sys.stderr)
        return 1
    jobs, owner = [], []
    for k, song in enumerate(songs):
        for start, end, words in pieces(song):
            jobs.append((song["vocals"], start, end))
            owner.append((k, words))
    with Pool(args.jobs) as pool:
        heard = pool.map(hear_piece, jobs)
    said_words = [0] * len(songs)
    wrong = [0] * len(songs)
    worst = []
    for (k, words), what in zip(owner, heard):
        said = normal(words)
        e = errors(said, normal(what))
        said_words[k] += len(said)
        wrong[k] += e
        worst.append((e / max(1, len(said)), songs[k]["path"], words, what))

    missed = []
    print("Songs: notes on the backing's steps, lines starting on a beat, long notes on "
          "chord tones, letters kept, word error of the vocals")
    print(f"{'song':55} {'on step':>8} {'on beat':>8} {'chord':>7} {'kept':>6} {'WER':>6}")
    for k, song in enumerate(songs):
        f = figures(song)
        share = lambda a, b: a / b if b else float("nan")  # noqa: E731
        step = share(f["on_step"], f["notes"])
        beat = share(f["on_beat"], f["lines"])
        chord = share(f["in_chord"], f["long"])
        alphabet = "abc" in song["path"]
        kept = (sum(v >= Goals["letters"] for v in f["kept"]) / len(f["kept"])
                if alphabet and f["kept"] else float("nan"))
        wer = wrong[k] / said_words[k] if said_words[k] else float("nan")
        print(f"{song['path']:55} {step:8.0%} {beat:8.0%} {chord:7.0%} "
              f"{'-' if not alphabet else f'{kept:.0%}':>6} {wer:6.0%}")
        if f["notes"] and step < Goals["on_step"]:
            missed.append(f"{song['path']}: {step:.0%} of the notes within 30 ms of a step "
                          f"(the worst {f['worst_off'] * 1000:.0f} ms off)")
        if f["lines"] and beat < Goals["on_step"]:
            missed.append(f"{song['path']}: {beat:.0%} of the lines start on a beat")
        if f["long"] and chord < Goals["chord_tones"]:
            missed.append(f"{song['path']}: {chord:.0%} of the long notes are chord tones")
        if alphabet and f["kept"] and min(f["kept"]) < Goals["letters"]:
            missed.append(f"{song['path']}: {1 - kept:.0%} of the letters sung under 70 % of "
                          f"their length (the shortest {min(f['kept']):.0%})")
        if wer > Goals["word_error"]:
            missed.append(f"{song['path']}: {wer:.0%} of the sung words misheard")

    print("\nThe worst heard pieces:")
    for rate, path, words, what in sorted(worst, reverse=True)[:6]:
        print(f"  {path} ({rate:.0%}): sung \"{words}\", heard \"{what}\"")
    if args.goals:
        return report_goals(missed, "Every song goal is met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
