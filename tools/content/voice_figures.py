"""Figures of the built pack's clips: loudness (ITU-R BS.1770: integrated loudness and
true peak), DC, pitch, pace and, for spelt words, the pauses between letters.

    voice_figures.py --content DIR --pack DIR [--voices DIR] [--jobs N] [--goals]

With --voices (the folder of the speakers' models) the children are also measured against
the speaker they are made from: each child clip said again by that speaker as the build
said it, then formants, energy above 10 kHz and harmonics-to-noise of both compared.

With --goals it ends with the goals each voice misses and exits 1 when one is missed.
"""

import argparse
import math
import os
import re
import sys
import wave
from multiprocessing import Pool
from pathlib import Path

import numpy as np
from goals import report_goals

Goals = {
    "loudness": -16.0,  # LUFS, every speech clip within 1 LU
    "true_peak": -1.0,  # dBTP
    "songs": 2.0,  # LU from speech
    "effects": 2.0,  # LU at most over speech
    "music": 10.0,  # LU at least under speech
    "letter_gap": 0.3,  # s
    "formants": (1.15, 1.30),  # the child's F1-F3 against the source speaker's
    "high_band": 3.0,  # dB at most over the source above 10 kHz
    "harmonicity": -1.0,  # dB at least against the source
}
Children = ("boy", "girl")
Pace = {"teacher": (120, 150), "narrator": (120, 150), "boy": (130, 170), "girl": (130, 170)}
ChildPitch = (240, 300)


def read_wav(path):
    with wave.open(str(path), "rb") as f:
        rate, channels = f.getframerate(), f.getnchannels()
        data = np.frombuffer(f.readframes(f.getnframes()), dtype="<i2")
    audio = data.astype(np.float64) / 32768.0
    return audio.reshape(-1, channels).mean(axis=1), rate


def biquad(b, a, x):
    y = np.empty_like(x)
    z1 = z2 = 0.0
    b0, b1, b2 = b
    _, a1, a2 = a
    # Direct form II transposed, sample by sample: short clips, and no SciPy needed.
    for i, v in enumerate(x):
        out = b0 * v + z1
        z1 = b1 * v - a1 * out + z2
        z2 = b2 * v - a2 * out
        y[i] = out
    return y


def k_weighting(rate):
    k = math.tan(math.pi * 1681.974450955533 / rate)
    vh = 10 ** (3.999843853973347 / 20)
    vb = vh**0.4996667741545416
    q = 0.7071752369554196
    a0 = 1 + k / q + k * k
    shelf = ((vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0)
    shelf_a = (1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0)
    k = math.tan(math.pi * 38.13547087602444 / rate)
    q = 0.5003270373238773
    a0 = 1 + k / q + k * k
    high = ((1, -2, 1), (1, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0))
    return (shelf, shelf_a), high


def loudness(audio, rate):
    (sb, sa), (hb, ha) = k_weighting(rate)
    try:
        from scipy.signal import lfilter  # quicker when present

        y = lfilter(hb, ha, lfilter(sb, sa, audio))
    except ImportError:
        y = biquad(hb, ha, biquad(sb, sa, audio))
    block, step = int(0.4 * rate), int(0.1 * rate)
    power = y * y
    if len(y) < block:
        blocks = np.array([power.mean()]) if len(y) else np.array([0.0])
    else:
        c = np.concatenate([[0.0], np.cumsum(power)])
        starts = np.arange(0, len(y) - block + 1, step)
        blocks = (c[starts + block] - c[starts]) / block
    level = -0.691 + 10 * np.log10(np.maximum(blocks, 1e-20))
    kept = blocks[level > -70]
    if not kept.size:
        return -math.inf
    relative = -0.691 + 10 * math.log10(kept.mean()) - 10
    kept = blocks[(level > -70) & (level > relative)]
    return -0.691 + 10 * math.log10(kept.mean())


def true_peak(audio):
    # Four times oversampled by the spectrum, as the meter's interpolating filter does.
    n = len(audio)
    if not n:
        return -math.inf
    spectrum = np.fft.rfft(audio)
    up = np.fft.irfft(spectrum, 4 * n) * 4
    return 20 * math.log10(max(np.abs(up).max(), np.abs(audio).max(), 1e-10))


def pitch(audio, rate):
    import pyworld

    x = np.ascontiguousarray(audio)
    f0, t = pyworld.dio(x, rate, f0_floor=60, f0_ceil=600, frame_period=10)
    f0 = pyworld.stonemask(x, f0, t, rate)
    voiced = f0[f0 > 0]
    return float(np.median(voiced)) if voiced.size else math.nan


def high_band(audio, rate):
    """The energy above 10 kHz against the whole, in dB."""
    spectrum = np.abs(np.fft.rfft(audio)) ** 2
    freqs = np.fft.rfftfreq(len(audio), 1 / rate)
    return 10 * math.log10(max(spectrum[freqs > 10000].sum(), 1e-20) / max(spectrum.sum(), 1e-20))


def gaps(audio, rate):
    """The silences inside the clip (10 ms frames 40 dB under its loudest), in seconds."""
    frame = int(0.01 * rate)
    n = len(audio) // frame
    if n < 3:
        return []
    rms = np.sqrt((audio[: n * frame].reshape(n, frame) ** 2).mean(axis=1))
    quiet = rms < rms.max() * 0.01
    out, run, seen_sound = [], 0, False
    for q in quiet:
        if q:
            run += 1
        else:
            if seen_sound and run:
                out.append(run * frame / rate)
            run, seen_sound = 0, True
    return out


def spoken_seconds(audio, rate):
    loud = np.flatnonzero(np.abs(audio) > 0.01)
    return (loud[-1] - loud[0]) / rate if loud.size else 0.0


def words(text):
    return re.findall(r"[A-Za-z']+", text)


def manifest(path):
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        yield [field.strip() for field in line.split("\t")]


def median(values):
    values = [v for v in values if not math.isnan(v)]
    return float(np.median(values)) if values else math.nan


# Children against their source speaker: the same texts said again by the speaker the child
# is made from, at the same pace, and both measured alike.
def voice_table(source):
    """The voices of the content tool's table (voice.cpp): name -> speaker, length scale,
    words a minute, pitch and envelope stretch, so the check says a clip as the build did."""
    table = {}
    row = re.compile(r'\{"(\w+)", "([\w-]+)", ([\d.]+), (\d+), (\d+), ([\d.]+),')
    for name, speaker, scale, wpm, hz, envelope in row.findall(source.read_text()):
        table[name] = {"speaker": speaker, "length_scale": float(scale),
                       "words_a_minute": float(wpm), "pitch": float(hz),
                       "formants": float(envelope)}
    pause = dict(re.findall(r"constexpr double (SentencePause|LetterPause) = ([\d.]+);",
                            source.read_text()))
    for row in table.values():
        row["sentence_pause"] = float(pause["SentencePause"])
        row["letter_pause"] = float(pause["LetterPause"])
    return table


def resample(audio, rate, to):
    n = int(round(len(audio) * to / rate))
    if n == len(audio) or not n:
        return audio
    spectrum = np.fft.rfft(audio)
    keep = n // 2 + 1
    spectrum = spectrum[:keep] if len(spectrum) >= keep else np.pad(spectrum, (0, keep - len(spectrum)))
    return np.fft.irfft(spectrum, n) * (n / len(audio))


def frames_of(audio, size, hop):
    count = 1 + (len(audio) - size) // hop if len(audio) >= size else 0
    if not count:
        return np.zeros((0, size))
    return np.lib.stride_tricks.as_strided(
        audio, (count, size), (audio.strides[0] * hop, audio.strides[0])).copy()


def voiced_frames(audio, rate, size, hop):
    """Frames of the voiced sounds (pitch found by WORLD's dio, and loud enough)."""
    import pyworld

    x = np.ascontiguousarray(audio)
    f0, t = pyworld.dio(x, rate, f0_floor=60, f0_ceil=600, frame_period=1000 * hop / rate)
    frames = frames_of(audio, size, hop)
    f0 = f0[: len(frames)]
    frames = frames[: len(f0)]
    rms = np.sqrt((frames**2).mean(axis=1)) if len(frames) else np.zeros(0)
    keep = (f0 > 0) & (rms > rms.max() * 0.05) if len(frames) else np.zeros(0, bool)
    return frames[keep]


def formants(audio, rate):
    """Median F1, F2, F3 over the voiced frames, by linear prediction (autocorrelation,
    order 14 at 13 kHz: room for five formants below 6.5 kHz, a child's as an adult's)."""
    x = resample(audio, rate, 13000)
    x = np.append(x[0], x[1:] - 0.97 * x[:-1])  # pre-emphasis
    frames = voiced_frames(x, 13000, 325, 130)
    order, found = 14, []
    window = np.hamming(325)
    for frame in frames * window:
        r = np.correlate(frame, frame, "full")[len(frame) - 1 : len(frame) + order]
        if r[0] <= 0:
            continue
        a, e = np.array([1.0]), r[0]
        for i in range(1, order + 1):  # Levinson-Durbin
            k = -(r[i] + a[1:] @ r[i - 1 : 0 : -1]) / e
            a = np.append(a, 0) + k * np.append(a, 0)[::-1]
            e *= 1 - k * k
        roots = [z for z in np.roots(a) if z.imag > 0]
        freq = [np.angle(z) * 13000 / (2 * np.pi) for z in roots]
        band = [-np.log(abs(z)) * 13000 / np.pi for z in roots]
        peaks = sorted(f for f, b in zip(freq, band) if f > 150 and b < 500)
        if len(peaks) >= 3:
            found.append(peaks[:3])
    return np.median(np.array(found), axis=0) if found else np.full(3, math.nan)


def harmonicity(audio, rate):
    """Harmonics-to-noise ratio in dB, the mean over voiced frames: the normalized
    autocorrelation's peak r at the pitch period, 10 log10(r / (1 - r)), with the window's
    own autocorrelation divided out."""
    x = resample(audio, rate, 22050)
    size, hop = int(0.04 * 22050), int(0.01 * 22050)
    frames = voiced_frames(x, 22050, size, hop)
    if not len(frames):
        return math.nan
    window = np.hanning(size)
    frames = (frames - frames.mean(axis=1, keepdims=True)) * window
    n = 2 * size
    rx = np.fft.irfft(np.abs(np.fft.rfft(frames, n)) ** 2, n)[:, :size]
    rw = np.fft.irfft(np.abs(np.fft.rfft(window, n)) ** 2, n)[:size]
    r = (rx / np.maximum(rx[:, :1], 1e-20)) / (rw / rw[0])
    low, high = int(22050 / 600), int(22050 / 75)
    peak = np.clip(r[:, low:high].max(axis=1), 1e-6, 1 - 1e-6)
    return float(np.mean(10 * np.log10(peak / (1 - peak))))


def against_source(job):
    """Formants, energy above 10 kHz and harmonicity of a child's clip and of its source."""
    child, rate, source, source_rate = job[:4]
    return {"path": job[4], "formants": formants(child, rate) / formants(source, source_rate),
            "hf": high_band(child, rate) - high_band(source, source_rate),
            "hnr": harmonicity(child, rate) - harmonicity(source, source_rate)}


def children_against_sources(clips, pack, voices_dir, jobs):
    sys.path.insert(0, str(Path(__file__).resolve().parent))
    import speak

    table = voice_table(Path(__file__).resolve().parent / "voice.cpp")
    work = []
    for name in Children:
        if name not in clips or name not in table:
            continue
        row = table[name]
        model = str(Path(voices_dir) / (row["speaker"] + ".onnx"))
        speaker = speak.load(model, model + ".json")
        for c in clips[name]:
            audio, rate = read_wav(pack / (c["path"] + ".wav"))
            said = speak.spoken(speaker, row, c["text"]).astype(np.float64)
            work.append((name, (audio, rate, said, speaker.config.sample_rate, c["path"])))
    with Pool(jobs) as pool:
        found = pool.map(against_source, [w[1] for w in work], chunksize=4)
    out = {}
    for (name, _), figures in zip(work, found):
        out.setdefault(name, []).append(figures)
    return out


def measure(line):
    path, _, text, wav = line
    audio, rate = read_wav(wav)
    return {
        "path": path,
        "text": text,
        "lufs": loudness(audio, rate),
        "peak": true_peak(audio),
        "dc": abs(float(audio.mean())),
        "first": abs(float(audio[0])) if len(audio) else 0.0,
        "pitch": pitch(audio, rate),
        "hf": high_band(audio, rate),
        "words": len(words(text)),
        "seconds": spoken_seconds(audio, rate),
        "gaps": gaps(audio, rate),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--content", required=True)
    parser.add_argument("--pack", required=True)
    parser.add_argument("--voices")
    parser.add_argument("--jobs", type=int, default=max(1, min(3, os.cpu_count() or 1)))
    parser.add_argument("--goals", action="store_true")
    args = parser.parse_args()
    content, pack = Path(args.content), Path(args.pack)

    lines = [(f[0], f[1], f[2], pack / (f[0] + ".wav")) for f in manifest(content / "voices.tsv")]
    with Pool(args.jobs) as pool:
        measured = pool.map(measure, lines, chunksize=4)
    clips = {}
    for (_, voice, _, _), figures in zip(lines, measured):
        clips.setdefault(voice, []).append(figures)
    every = [c["lufs"] for v in clips.values() for c in v]
    speech = median(every)
    missed = []

    print("Speech clips, by voice (pace on clips of three words or more):")
    print(f"{'voice':9} {'clips':>5} {'pitch Hz':>8} {'LUFS med':>8} {'min':>6} {'max':>6} "
          f"{'in 1 LU':>7} {'dBTP max':>8} {'DC max':>7} {'>10k dB':>7} {'wpm':>5}")
    for voice, items in clips.items():
        lufs = [c["lufs"] for c in items]
        inside = sum(abs(v - Goals["loudness"]) <= 1 for v in lufs) / len(lufs)
        sentences = [c for c in items if c["words"] >= 3 and c["seconds"] > 0]
        wpm = median([c["words"] * 60 / c["seconds"] for c in sentences]) if sentences else math.nan
        f0 = median([c["pitch"] for c in items])
        peak = max(c["peak"] for c in items)
        print(f"{voice:9} {len(items):5} {f0:8.0f} {median(lufs):8.1f} {min(lufs):6.1f} "
              f"{max(lufs):6.1f} {inside:7.0%} {peak:8.1f} {max(c['dc'] for c in items):7.4f} "
              f"{median([c['hf'] for c in items]):7.1f} {wpm:5.0f}")
        if inside < 1:
            missed.append(f"{voice}: {1 - inside:.0%} of the clips are not within 1 LU of -16 LUFS")
        if peak > Goals["true_peak"]:
            missed.append(f"{voice}: true peak {peak:.1f} dBTP")
        if voice in Children and not ChildPitch[0] <= f0 <= ChildPitch[1]:
            missed.append(f"{voice}: median pitch {f0:.0f} Hz")
        if voice in Pace and sentences and not Pace[voice][0] <= wpm <= Pace[voice][1]:
            missed.append(f"{voice}: {wpm:.0f} words a minute")

    if args.voices:
        print("\nThe children against their source speaker (median over the clips; "
              "formants by linear prediction):")
        print(f"{'voice':9} {'clips':>5} {'F1':>6} {'F2':>6} {'F3':>6} {'F1-F3':>6} "
              f"{'>10k dB':>8} {'worst':>6} {'HNR dB':>7} {'worst':>6}")
        worst = []
        for voice, found in children_against_sources(clips, pack, args.voices, args.jobs).items():
            ratios = np.array([f["formants"] for f in found])
            each = np.nanmedian(ratios, axis=0)
            mean = float(np.nanmedian(np.nanmean(ratios, axis=1)))
            hf = [f["hf"] for f in found]
            hnr = [f["hnr"] for f in found if not math.isnan(f["hnr"])]
            print(f"{voice:9} {len(found):5} {each[0]:6.2f} {each[1]:6.2f} {each[2]:6.2f} "
                  f"{mean:6.2f} {median(hf):+8.1f} {max(hf):+6.1f} {median(hnr):+7.1f} "
                  f"{min(hnr):+6.1f}")
            worst.append(max(found, key=lambda f: f["hf"]))
            worst.append(min(found, key=lambda f: f["hnr"] if not math.isnan(f["hnr"]) else 0))
            over = [f for f in found if f["hf"] > Goals["high_band"]]
            if over:
                print(f"{'':9} {len(over)} clips more than {Goals['high_band']:.0f} dB over the "
                      "source above 10 kHz")
            low, high = Goals["formants"]
            if not low <= mean <= high:
                missed.append(f"{voice}: formants x{mean:.2f} of the source speaker's")
            if over:
                missed.append(f"{voice}: {len(over)} clips more than {Goals['high_band']:.0f} dB "
                              "over the source above 10 kHz")
            if median(hnr) < Goals["harmonicity"]:
                missed.append(f"{voice}: harmonics-to-noise {median(hnr):+.1f} dB against "
                              "the source")

        for f in worst:
            print(f"  {f['path']}: above 10 kHz {f['hf']:+.1f} dB, harmonics-to-noise "
                  f"{f['hnr']:+.1f} dB against the source")

    spelt = [c for v in clips.values() for c in v if re.match(r"^([A-Z], )+[A-Z]\.", c["text"])]
    if spelt:
        shortest = []
        for c in spelt:
            letters = len(c["text"].split(".")[0].split(","))
            found = sorted(c["gaps"], reverse=True)[: letters] or [0.0]
            shortest.append(min(found))
        print(f"\nSpelt words: {len(spelt)} clips; the shortest pause after a letter: "
              f"median {median(shortest) * 1000:.0f} ms, least {min(shortest) * 1000:.0f} ms")
        if min(shortest) < Goals["letter_gap"]:
            missed.append(f"spelt words: a pause of {min(shortest) * 1000:.0f} ms")

    print(f"\nOther clips against the speech's median ({speech:.1f} LUFS):")
    others = []
    for song in sorted((content / "songs").glob("*.song")):
        for fields in manifest(song):
            if fields[0] == "path":
                others.append(("music" if "music/" in fields[1] else "song", fields[1]))
    for fields in manifest(content / "sounds.tsv"):
        others.append(("effect", fields[0]))
    for kind, path in others:
        audio, rate = read_wav(pack / (path + ".wav"))
        lufs = loudness(audio, rate)
        print(f"  {kind:6} {path:55} {lufs:6.1f} LUFS {lufs - speech:+5.1f} LU "
              f"{true_peak(audio):6.1f} dBTP")
        off = lufs - speech
        if kind == "song" and abs(off) > Goals["songs"]:
            missed.append(f"{path}: {off:+.1f} LU from speech")
        if kind == "effect" and off > Goals["effects"] and "night" not in path:
            missed.append(f"{path}: {off:+.1f} LU over speech")
        if kind == "music" and off > -Goals["music"]:
            missed.append(f"{path}: only {-off:.1f} LU under speech")

    if args.goals:
        return report_goals(missed, "Every loudness, pitch and pace goal is met.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
