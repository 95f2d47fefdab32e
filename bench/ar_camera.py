#!/usr/bin/env python3
"""The AR screen's cost with a camera, against the same screen without one (the desk).

Plays a 640 x 480 clip (pelliwink_ar_clip: a noisy desk, card A sliding in, then lying
still) as the camera through --camera, in the window on SDL's dummy video driver, and
takes from each run:
  - the first frame: process start to the line the script prints after its first frame
    (`scene`), with the camera and without it (the desk), runs interleaved;
  - the processor time of the whole process over SECONDS of the clip, as a share of one
    core of the wall time from the first frame to the end.

  bench/ar_camera.py [--runs N] [--seconds S] [--moving] [--clip FILE] APP [APP ...]

--moving plays a clip whose card never lies still (the dearest case: followed in every
frame); --clip plays a clip of your own.

Each APP is `PROGRAM`, `PROGRAM@PACK` (an older build with the pack it was built with)
or `PROGRAM@PACK@CLIP` (with a clip of its own, as the cards of its pack look); apps are
run in turn, A B A B ..., so a machine that slows down moves them all.
"""
import argparse
import os
import resource
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(program, pack, camera, seconds, folder):
    script = os.path.join(folder, "script")
    with open(script, "w") as f:
        f.write("frames 1\nscene\nclick /Canvas/ParentNotice/Box/BtnClose\n")
        f.write("wait %g\nquit\n" % seconds)
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    cmd = [program, "--scene", "ARScene", "--script", script,
           "--prefs", os.path.join(folder, "prefs")]
    if pack:
        cmd += ["--content", pack]
    if camera:
        cmd += ["--camera", camera]
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    start = time.monotonic()
    p = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, env=env, text=True)
    first = None
    for line in p.stdout:
        if first is None and line.startswith("current-scene"):
            first = time.monotonic() - start
    p.wait()
    end = time.monotonic() - start
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime - before.ru_utime) + (after.ru_stime - before.ru_stime)
    return first, cpu, end


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--runs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10)
    ap.add_argument("--clip", default=None)
    ap.add_argument("--moving", action="store_true")
    ap.add_argument("apps", nargs="+")
    a = ap.parse_args()
    apps = [(s.split("@", 2) + [None, None])[:3] for s in a.apps]
    with tempfile.TemporaryDirectory() as folder:
        clip = a.clip
        if not clip and not all(own for _, _, own in apps):
            clip = os.path.join(folder, "clip.avi")
            build = os.path.dirname(os.path.abspath(apps[-1][0]))
            pack = apps[-1][1] or os.path.join(build, "content")
            subprocess.run([os.path.join(build, "pelliwink_ar_clip"),
                            os.path.join(pack, "ar", "cards", "A.png"), clip,
                            str(a.seconds + 4)] + (["moving"] if a.moving else []), check=True)
        figures = {i: {"desk": [], "camera": [], "share": []} for i in range(len(apps))}
        for r in range(a.runs):
            for i, (program, pack, own) in enumerate(apps):
                first, _, _ = run(program, pack, None, 0.5, folder)
                figures[i]["desk"].append(first)
                first, cpu, end = run(program, pack, own or clip, a.seconds, folder)
                figures[i]["camera"].append(first)
                figures[i]["share"].append(cpu / end)
        load = os.getloadavg()
        for i, (program, pack, _) in enumerate(apps):
            f = figures[i]
            desk, camera = statistics.median(f["desk"]), statistics.median(f["camera"])
            ratios = [c / d for c, d in zip(f["camera"], f["desk"])]
            print("%s: processor %.0f %% of a core (runs %s); first frame with the camera "
                  "%.1f ms, the desk %.1f ms: %.2f x (pairs %s)" % (
                      program, 100 * statistics.median(f["share"]),
                      " ".join("%.0f" % (100 * s) for s in f["share"]), 1000 * camera,
                      1000 * desk, statistics.median(ratios),
                      " ".join("%.2f" % x for x in ratios)))
        print("load average %.1f %.1f %.1f" % load)


if __name__ == "__main__":
    sys.exit(main())
