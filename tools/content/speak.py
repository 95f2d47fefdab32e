"""Speaks a batch of texts in one neural voice and writes one WAV a text.

Run by the content tool (voice.cpp) with the build's own Python, one process a batch:
    speak.py JOBS.json
JOBS.json: {"model": ONNX, "config": JSON, "length_scale": L, "words_a_minute": W,
            "pitch": HZ, "formants": F, "sentence_pause": S, "letter_pause": S,
            "clips": [{"text": T, "output": WAV}]}
A sentence of three words or more is said again, slower or quicker, when it comes out more
than a tenth away from W words a minute: the model says short sentences much quicker than
long ones, and a beginner needs them all at one pace.
pitch 0 keeps the speaker's own; otherwise every clip's median pitch is set to HZ, and its
spectral envelope is stretched by formants (above 1 a smaller speaker), by the WORLD
vocoder, which keeps pitch and envelope apart and so adds no roughness of its own.

The synthesizer's random noise is switched off (noise scales 0): it is drawn from a
generator that runs on through a batch, so a clip would depend on its neighbours.
"""

import json
import re
import sys
import wave

import numpy as np


def letters(sentence):
    """The letters of a spelt word ("B, E, E."), or None for an ordinary sentence."""
    words = [w for w in re.split(r"[,\s]+", sentence.strip().rstrip(".!?")) if w]
    if len(words) >= 2 and all(len(w) == 1 and w.isalpha() for w in words):
        return words
    return None


def pieces(text):
    """The text in the order it is read: (text, pause after) pairs."""
    out = []
    for sentence in re.findall(r"[^.!?]+[.!?]*", text):
        if not sentence.strip():
            continue
        spelt = letters(sentence)
        if spelt:
            out += [(f"{letter}.", "letter") for letter in spelt]
        else:
            out.append((sentence.strip(), "sentence"))
    return out


def paced(voice, text, config, target, rate):

    words = len(re.findall(r"[A-Za-z']+", text))

    def say(scale):
        chunks = [c.audio_float_array for c in voice.synthesize(text, replace(config, scale))]
        if not chunks:
            return np.zeros(0, dtype=np.float32)
        return trim(np.concatenate(chunks), rate, short=words <= 2)

    audio = say(config.length_scale)
    if words < 3 or not audio.size or target <= 0:
        return audio
    pace = words * 60 * rate / len(audio)
    if abs(pace / target - 1) <= 0.1:
        return audio
    # Within reason: twice slower or a third quicker at most.
    scale = config.length_scale * min(2.0, max(0.75, pace / target))
    return say(scale)


def replace(config, length_scale):
    from dataclasses import replace as copy

    return copy(config, length_scale=length_scale)


def reshape(audio, rate, pitch, formants):
    import pyworld

    x = audio.astype(np.float64)
    f0, times = pyworld.dio(x, rate, frame_period=5.0)
    f0 = pyworld.stonemask(x, f0, times, rate)
    sp = pyworld.cheaptrick(x, f0, times, rate)
    ap = pyworld.d4c(x, f0, times, rate)
    voiced = f0[f0 > 0]
    if voiced.size:
        f0 = f0 * (pitch / float(np.median(voiced)))
    bins = np.arange(sp.shape[1], dtype=np.float64)
    source = bins / formants
    # Above the source's top, the stretched envelope would repeat its last bin; it fades.
    top = source > bins[-1]
    warped = np.empty_like(sp)
    for i in range(sp.shape[0]):
        warped[i] = np.interp(source, bins, sp[i])
    warped[:, top] = 1e-12
    # Above 9 kHz no louder than the speaker was there: stretched up, the hiss of an "s"
    # would land above 10 kHz, in a band the ear hears as hash. From 9 kHz, not 10: the
    # synthesis spreads what lies just under 10 kHz above it (+7 dB measured on "Uncle.").
    high = bins * rate / 2 / bins[-1] > 9000
    warped[:, high] = np.minimum(warped[:, high], sp[:, high])
    ap = np.ascontiguousarray(ap)
    return pyworld.synthesize(f0, np.ascontiguousarray(warped), ap, rate, frame_period=5.0)


def write_wav(path, audio, rate):
    samples = np.clip(audio, -1.0, 1.0)
    pcm = np.round(samples * 32767.0).astype("<i2")
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(pcm.tobytes())


def load(model, config_path):
    """The voice, on one thread: the build runs several of these at once, and a single
    thread's sums are the same on every run."""
    import onnxruntime
    from piper import PiperVoice

    voice = PiperVoice.load(model, config_path=config_path)
    options = onnxruntime.SessionOptions()
    options.intra_op_num_threads = 1
    options.inter_op_num_threads = 1
    voice.session = onnxruntime.InferenceSession(
        model, sess_options=options, providers=["CPUExecutionProvider"]
    )
    return voice


def spoken(voice, jobs, text):
    """The text in the speaker's own voice, at the voice's pace, before any reshaping."""
    from piper import SynthesisConfig

    rate = voice.config.sample_rate
    config = SynthesisConfig(
        length_scale=jobs["length_scale"], noise_scale=0.0, noise_w_scale=0.0,
        normalize_audio=False,
    )
    pause = {"sentence": jobs["sentence_pause"], "letter": jobs["letter_pause"]}
    parts = []
    read = pieces(text)
    for n, (piece, kind) in enumerate(read):
        audio = paced(voice, piece, config, jobs["words_a_minute"], rate)
        if not audio.size:
            continue
        parts.append(audio)
        if n + 1 < len(read):
            parts.append(np.zeros(int(pause[kind] * rate), dtype=np.float32))
    return np.concatenate(parts) if parts else np.zeros(0, dtype=np.float32)


def main():
    with open(sys.argv[1], encoding="utf-8") as f:
        jobs = json.load(f)
    voice = load(jobs["model"], jobs["config"])
    rate = voice.config.sample_rate
    for clip in jobs["clips"]:
        audio = spoken(voice, jobs, clip["text"])
        if audio.size and jobs["pitch"] > 0:
            audio = reshape(audio, rate, jobs["pitch"], jobs["formants"])
        write_wav(clip["output"], audio, rate)


def trim(audio, rate, short, threshold=0.01):
    """The piece without the silence the synthesizer puts around it.

    After a word or two the model may fall silent for a long moment and then hum on (a
    word alone with a full stop does it); so a short piece ends where such a silence
    starts. A longer sentence may pause that long at a comma, and is left whole.
    """
    frame = rate // 100
    frames = len(audio) // frame
    if short and frames:
        rms = np.sqrt((audio[: frames * frame].reshape(frames, frame) ** 2).mean(axis=1))
        deep = rms < 10 ** (-65 / 20)
        run, heard = 0, False
        for i, quiet in enumerate(deep):
            heard = heard or rms[i] >= threshold
            run = run + 1 if quiet else 0
            if heard and run >= 25:
                audio = audio[: (i - run + 1) * frame]
                break
    loud = np.flatnonzero(np.abs(audio) >= threshold)
    if not loud.size:
        return audio[:0]
    return audio[max(0, loud[0] - 64) : loud[-1] + 256]


if __name__ == "__main__":
    try:
        main()
    except Exception as error:  # one line for the build's message, not a traceback
        print(f"{type(error).__name__}: {error}".splitlines()[0], file=sys.stderr)
        sys.exit(1)
