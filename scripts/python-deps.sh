#!/usr/bin/env bash
# The content build's Python and voice models, outside the tree in $PELLIWINK_CACHE
# (default ~/.cache/pelliwink): a virtual environment with the packages of
# python-requirements.txt, and the models of voice-models.txt (with --recogniser also
# those of recogniser-models.txt, for `make voice-check`), each checked against its
# SHA-256. Quick when all are there: the environment is made again only when the
# requirements change, and a model only fetched when it is missing or wrong.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${PELLIWINK_CACHE:-$HOME/.cache/pelliwink}
hub=${HF_ENDPOINT:-https://huggingface.co}
mkdir -p "$cache"
# Several builds may share the cache; one of them sets it up at a time.
exec 9>"$cache/.lock"
flock 9

requirements="$here/python-requirements.txt"
stamp=$(sha256sum "$requirements" | cut -d' ' -f1)
venv="$cache/venv"
if [[ "$(cat "$venv/.requirements" 2>/dev/null)" != "$stamp" ]]; then
    echo "python-deps: making $venv"
    rm -rf "$venv.new"
    python3 -m venv "$venv.new"
    "$venv.new/bin/pip" install --quiet --no-deps --require-virtualenv -r "$requirements"
    echo "$stamp" >"$venv.new/.requirements"
    rm -rf "$venv"
    mv "$venv.new" "$venv"
    # A venv holds its own path in its scripts; the interpreter we call is a symlink and
    # does not mind the move.
fi

fetch() {
    local repo="" revision="" folder=""
    while IFS=$'\t ' read -r file sum more; do
        [[ -z "$file" || "$file" == \#* ]] && continue
        if [[ "$file" == repo ]]; then
            repo=$sum
            read -r revision folder <<<"$more"
            mkdir -p "$cache/$folder"
            continue
        fi
        local target
        target="$cache/$folder/$(basename "$file")"
        if [[ -f "$target" ]] && echo "$sum  $target" | sha256sum --check --status; then
            continue
        fi
        echo "python-deps: fetching $repo $file"
        curl --fail --silent --show-error --location --retry 3 -o "$target.part" \
            "$hub/$repo/resolve/$revision/$file"
        if ! echo "$sum  $target.part" | sha256sum --check --status; then
            rm -f "$target.part"
            echo "python-deps: $repo $file does not have the SHA-256 that $(basename "$1") gives" >&2
            exit 1
        fi
        mv "$target.part" "$target"
    done <"$1"
}
fetch "$here/voice-models.txt"
[[ "${1:-}" == --recogniser ]] && fetch "$here/recogniser-models.txt"
exit 0
