#!/usr/bin/env bash
# The pack as it is installed: a copy of the built pack with every WAV clip encoded as
# Ogg Opus (the reader keeps each clip's exact length): clips of 10 s or more (songs,
# music, ambience) at 48 kb/s, shorter ones (voices, effects) at 32 kb/s, which speech
# needs no more than. Only what changed is
# copied or encoded again; files gone from the built pack go from the copy too. The
# output is the same for the same input: opusenc is given a fixed stream serial.
#   encode-pack.sh BUILT_PACK OUTPUT_PACK [JOBS]   (JOBS: $PELLIWINK_CONTENT_JOBS, else every core)
set -euo pipefail
src=$(cd "$1" && pwd)
mkdir -p "$2"
dst=$(cd "$2" && pwd)
jobs=${3:-${PELLIWINK_CONTENT_JOBS:-$(nproc)}}
[[ -f "$src/pack.json" ]] || { echo "encode-pack: $src holds no pack" >&2; exit 1; }
command -v opusenc >/dev/null || { echo "encode-pack: opusenc is missing (Debian: opus-tools)" >&2; exit 1; }

# What the copy should hold, relative to the pack: CLIP.opus for CLIP.wav, the rest as is.
wanted=$(mktemp)
trap 'rm -f "$wanted"' EXIT
(cd "$src" && find . -type f -printf '%P\n') | sed 's/\.wav$/.opus/' | LC_ALL=C sort >"$wanted"
(cd "$dst" && find . -type f -printf '%P\n') | LC_ALL=C sort | LC_ALL=C comm -23 - "$wanted" |
    while IFS= read -r stale; do rm -f "$dst/$stale"; done
find "$dst" -mindepth 1 -type d -empty -delete

# Everything but clips, copied when newer.
(cd "$src" && find . -type f ! -name '*.wav' -printf '%P\0') |
    (cd "$src" && xargs -0 -r cp --parents -u -p -t "$dst")

# Clips, encoded when the WAV is newer than its Opus file; written beside it and moved
# into place, so that a stopped build leaves no half file.
export src dst
(cd "$src" && find . -type f -name '*.wav' -printf '%P\0') |
    xargs -0 -r -n 8 -P "$jobs" bash -c '
        for rel in "$@"; do
            out="$dst/${rel%.wav}.opus"
            [[ "$out" -nt "$src/$rel" ]] && continue
            mkdir -p "$(dirname "$out")"
            rate=32
            (( $(stat -c %s "$src/$rel") >= 960000 )) && rate=48
            opusenc --quiet --bitrate $rate --serial 1 "$src/$rel" "$out.part" ||
                { echo "encode-pack: cannot encode $rel" >&2; exit 255; }
            mv -f "$out.part" "$out"
        done' _
