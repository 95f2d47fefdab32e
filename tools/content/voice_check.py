"""`make voice-check`: every part of the check runs, each printing its figures, and the
check fails when any of them missed a goal (so one miss does not hide the others).

    voice_check.py --content DIR --pack DIR --voices DIR --songs DIR --model DIR
"""

import argparse
import subprocess
import sys
from pathlib import Path


def main():
    parser = argparse.ArgumentParser()
    for name in ("content", "pack", "voices", "songs", "model"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    here = Path(__file__).resolve().parent
    parts = [
        ["voice_words.py", "--content", args.content, "--pack", args.pack, "--model", args.model],
        ["voice_figures.py", "--content", args.content, "--pack", args.pack,
         "--voices", args.voices],
        ["song_figures.py", "--songs", args.songs, "--model", args.model],
    ]
    failed = []
    for part in parts:
        print(f"\n== {part[0]}", flush=True)
        if subprocess.run([sys.executable, str(here / part[0]), *part[1:], "--goals"]).returncode:
            failed.append(part[0])
    print("\nvoice-check: " + (f"goals missed in {', '.join(failed)}" if failed
                               else "every goal is met"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
