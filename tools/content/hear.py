"""Hears clips with the speech recogniser Whisper (the model hub's openai/whisper-tiny or
a larger one of the same shape), run by NumPy from the model's safetensors weights, so
that the voice check needs no deep-learning framework.

    hear.py MODEL_DIR LIST_FILE
LIST_FILE holds one WAV path a line (16-bit mono); for each, one line is printed: the
path, a tab, and what was heard. Decoding is greedy, in English, without timestamps.

The encoder always sees the model's whole 30 s window: cut to the clip's length (10 or
15 s) the model hears worse and says the clip over and over ("This is a cat. This is a
cat. ..."), as measured on the pack.
"""

import json
import math
import struct
import sys
import wave
from pathlib import Path

import numpy as np

Rate = 16000
Frames = 3000  # 30 s of 10 ms mel frames: the window the model always sees


def load(model_dir):
    with open(model_dir / "model.safetensors", "rb") as f:
        size = struct.unpack("<Q", f.read(8))[0]
        header = json.loads(f.read(size))
        data = f.read()
    header.pop("__metadata__", None)
    tensors = {}
    for name, info in header.items():
        start, end = info["data_offsets"]
        assert info["dtype"] == "F32", name
        tensors[name.removeprefix("model.")] = np.frombuffer(
            data[start:end], dtype="<f4").reshape(info["shape"])
    return tensors


def read_clip(path):
    with wave.open(str(path), "rb") as f:
        rate, channels = f.getframerate(), f.getnchannels()
        audio = np.frombuffer(f.readframes(f.getnframes()), dtype="<i2").astype(np.float32)
    audio = audio.reshape(-1, channels).mean(axis=1) / 32768.0
    if rate != Rate:  # by the spectrum: the clips are short
        n = int(round(len(audio) * Rate / rate))
        spectrum = np.fft.rfft(audio)
        keep = n // 2 + 1
        spectrum = spectrum[:keep] if len(spectrum) >= keep else np.pad(spectrum, (0, keep - len(spectrum)))
        audio = np.fft.irfft(spectrum, n) * (n / len(audio))
    return audio.astype(np.float32)


def log_mel(audio, filters):
    audio = np.pad(audio[: Rate * 30], (0, max(0, Rate * 30 - len(audio))))
    n_fft, hop = 400, 160
    padded = np.pad(audio, n_fft // 2, mode="reflect")
    window = np.hanning(n_fft + 1)[:-1].astype(np.float32)
    count = 1 + (len(padded) - n_fft) // hop
    frames = np.lib.stride_tricks.as_strided(
        padded, (count, n_fft), (padded.strides[0] * hop, padded.strides[0]))
    power = np.abs(np.fft.rfft(frames * window, axis=1)) ** 2  # count x 201
    mel = filters @ power[:-1].T  # 80 x 3000
    logs = np.log10(np.maximum(mel, 1e-10))
    logs = np.maximum(logs, logs.max() - 8.0)
    return ((logs + 4.0) / 4.0).astype(np.float32)


def gelu(x):
    return 0.5 * x * (1 + erf(x / math.sqrt(2)))


def erf(x):
    # Abramowitz and Stegun 7.1.26, to 1.5e-7: close enough for a listener's argmax.
    sign = np.sign(x)
    x = np.abs(x)
    t = 1 / (1 + 0.3275911 * x)
    y = 1 - (((((1.061405429 * t - 1.453152027) * t) + 1.421413741) * t - 0.284496736) * t
             + 0.254829592) * t * np.exp(-x * x)
    return sign * y


def norm(x, w, name):
    mean = x.mean(-1, keepdims=True)
    var = ((x - mean) ** 2).mean(-1, keepdims=True)
    return (x - mean) / np.sqrt(var + 1e-5) * w[name + ".weight"] + w[name + ".bias"]


def linear(x, w, name, bias=True):
    y = x @ w[name + ".weight"].T
    return y + w[name + ".bias"] if bias else y


def attention(q, k, v, heads, causal=False):
    t, d = q.shape
    s, size = k.shape[0], d // heads
    q = q.reshape(t, heads, size).transpose(1, 0, 2) * float(1 / math.sqrt(size))
    k = np.ascontiguousarray(k.reshape(s, heads, size).transpose(1, 2, 0))
    v = np.ascontiguousarray(v.reshape(s, heads, size).transpose(1, 0, 2))
    scores = q @ k  # heads x t x s, the encoder's largest array: worked on in place
    if causal and t > 1:
        scores += np.triu(np.full((t, s), -np.inf, dtype=np.float32), 1 + s - t)
    scores -= scores.max(-1, keepdims=True)
    np.exp(scores, out=scores)
    out = (scores @ v) / scores.sum(-1, keepdims=True)
    return out.transpose(1, 0, 2).reshape(t, d)


def conv(x, weight, bias, stride):
    # x: channels x time; weight: out x in x 3, padding 1.
    x = np.pad(x, ((0, 0), (1, 1)))
    length = (x.shape[1] - 3) // stride + 1
    cols = np.stack([x[:, k : k + stride * (length - 1) + 1 : stride] for k in range(3)], axis=1)
    return weight.reshape(weight.shape[0], -1) @ cols.reshape(-1, length) + bias[:, None]


class Whisper:
    def __init__(self, model_dir):
        self.w = load(model_dir)
        config = json.loads((model_dir / "config.json").read_text())
        self.heads = config["encoder_attention_heads"]
        self.layers = config["encoder_layers"]
        self.decoder_layers = config["decoder_layers"]
        self.suppress = config.get("suppress_tokens", [])
        self.filters = np.array(
            json.loads((model_dir / "preprocessor_config.json").read_text())["mel_filters"],
            dtype=np.float32)
        vocab = json.loads((model_dir / "vocab.json").read_text())
        self.tokens = {i: t for t, i in vocab.items()}
        bytes_of = byte_decoder()
        self.bytes_of = bytes_of

    def encode(self, mel):
        w = self.w
        x = gelu(conv(mel, w["encoder.conv1.weight"], w["encoder.conv1.bias"], 1))
        x = gelu(conv(x, w["encoder.conv2.weight"], w["encoder.conv2.bias"], 2)).T
        x = x + w["encoder.embed_positions.weight"][: x.shape[0]]
        for i in range(self.layers):
            p = f"encoder.layers.{i}."
            h = norm(x, w, p + "self_attn_layer_norm")
            x = x + linear(attention(linear(h, w, p + "self_attn.q_proj"),
                                     linear(h, w, p + "self_attn.k_proj", False),
                                     linear(h, w, p + "self_attn.v_proj"), self.heads),
                           w, p + "self_attn.out_proj")
            h = norm(x, w, p + "final_layer_norm")
            x = x + linear(gelu(linear(h, w, p + "fc1")), w, p + "fc2")
        return norm(x, w, "encoder.layer_norm")

    def decode(self, audio_features, limit=64):
        w = self.w
        prompt = [50258, 50259, 50359, 50363]  # start, English, transcribe, no timestamps
        tokens = list(prompt)
        cross = []
        for i in range(self.decoder_layers):
            p = f"decoder.layers.{i}.encoder_attn."
            cross.append((linear(audio_features, w, p + "k_proj", False),
                          linear(audio_features, w, p + "v_proj")))
        suppress = np.zeros(w["decoder.embed_tokens.weight"].shape[0], dtype=bool)
        suppress[self.suppress] = True
        suppress[50358:] = True  # no task, language or timestamp tokens in the text
        cache = [None] * self.decoder_layers  # each layer's keys and values so far
        new = tokens
        while len(tokens) - len(prompt) < limit:
            done = len(tokens) - len(new)
            x = w["decoder.embed_tokens.weight"][new] + w["decoder.embed_positions.weight"][
                done : len(tokens)]
            for i in range(self.decoder_layers):
                p = f"decoder.layers.{i}."
                h = norm(x, w, p + "self_attn_layer_norm")
                k = linear(h, w, p + "self_attn.k_proj", False)
                v = linear(h, w, p + "self_attn.v_proj")
                if cache[i] is not None:
                    k, v = np.concatenate([cache[i][0], k]), np.concatenate([cache[i][1], v])
                cache[i] = (k, v)
                x = x + linear(attention(linear(h, w, p + "self_attn.q_proj"), k, v,
                                         self.heads, causal=True),
                               w, p + "self_attn.out_proj")
                h = norm(x, w, p + "encoder_attn_layer_norm")
                k, v = cross[i]
                x = x + linear(attention(linear(h, w, p + "encoder_attn.q_proj"), k, v,
                                         self.heads), w, p + "encoder_attn.out_proj")
                h = norm(x, w, p + "final_layer_norm")
                x = x + linear(gelu(linear(h, w, p + "fc1")), w, p + "fc2")
            logits = (norm(x[-1:], w, "decoder.layer_norm") @ w["decoder.embed_tokens.weight"].T)[0]
            logits[suppress] = -np.inf
            if len(tokens) == len(prompt):
                logits[[220, 50257]] = -np.inf
            token = int(np.argmax(logits))
            if token == 50257 or looping(tokens[len(prompt):] + [token]):
                break
            tokens.append(token)
            new = [token]
        text = "".join(self.tokens.get(t, "") for t in tokens[len(prompt):])
        return bytes(self.bytes_of[c] for c in text if c in self.bytes_of).decode(
            "utf-8", errors="replace").strip()

    def hear(self, path):
        return self.decode(self.encode(log_mel(read_clip(path), self.filters)))


def looping(tokens):
    """Whether the text has run into a loop: the same few tokens said eight times over.

    Greedy decoding may repeat a syllable to the token limit ("T-O-O-O-O..."); it is a
    mishearing either way, and what follows adds nothing but time. Eight, not fewer: a
    song may sing a word three or four times ("M, M, M," heard in the alphabet song).
    """
    for size in range(1, 7):
        if len(tokens) >= 8 * size and all(
                tokens[-size:] == tokens[-(n + 1) * size : len(tokens) - n * size]
                for n in range(1, 8)):
            return True
    return False


def byte_decoder():
    # The byte-level BPE's table of printable stand-ins for the 256 bytes.
    bs = list(range(ord("!"), ord("~") + 1)) + list(range(ord("¡"), ord("¬") + 1)) + list(
        range(ord("®"), ord("ÿ") + 1))
    cs = bs[:]
    n = 0
    for b in range(256):
        if b not in bs:
            bs.append(b)
            cs.append(256 + n)
            n += 1
    return {chr(c): b for b, c in zip(bs, cs)}


def main():
    model = Whisper(Path(sys.argv[1]))
    for line in Path(sys.argv[2]).read_text(encoding="utf-8").splitlines():
        if line.strip():
            print(f"{line}\t{model.hear(line)}", flush=True)


if __name__ == "__main__":
    main()
