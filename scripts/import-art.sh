#!/usr/bin/env bash
# Copies SVG pictures of a vector art set into content/art/FOLDER/, from the npm package
# pinned in that folder's SOURCE file. The tarball is fetched once into build/art/ with
# the machine's npm (no install scripts run) and used only if its sha512 matches SOURCE.
#
#   scripts/import-art.sh SET NAME...    copy NAME.svg for each NAME (fluent dog-face rooster)
#   scripts/import-art.sh SET --verify   check every copied file against the package
#   scripts/import-art.sh SET --list     the names the package has
#
# The build itself never needs the network: it draws only the copied files.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

die() { echo "import-art: $*" >&2; exit 1; }
[[ $# -ge 2 ]] || die "usage: import-art.sh SET NAME... | SET --verify | SET --list"
set_name=$1
shift

source_file=""
for candidate in "$root"/content/art/*/SOURCE; do
    if grep -qx "set	$set_name" "$candidate"; then source_file=$candidate; fi
done
[[ -n "$source_file" ]] || die "no set \"$set_name\" (see content/art/*/SOURCE)"
folder=$(dirname "$source_file")
field() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' "$source_file"; }
package=$(field package)
version=$(field version)
integrity=$(field integrity)
inside=$(field folder)
[[ -n "$package" && -n "$version" && "$integrity" == sha512-* && -n "$inside" ]] ||
    die "$source_file needs set, package, version, integrity (sha512-...) and folder"

cache="$root/build/art"
mkdir -p "$cache"
tarball="$cache/$(echo "${package#@}" | tr '/' '-')-$version.tgz"
if [[ ! -f "$tarball" ]]; then
    npm pack "$package@$version" --ignore-scripts --silent --pack-destination "$cache" >/dev/null ||
        die "npm could not fetch $package@$version"
fi
want=$(printf '%s' "${integrity#sha512-}" | base64 -d | od -An -v -tx1 | tr -d ' \n')
have=$(sha512sum "$tarball" | cut -d' ' -f1)
if [[ "$want" != "$have" ]]; then
    rm -f "$tarball"
    die "$package@$version does not match the integrity pinned in $source_file; nothing copied"
fi

# A name is the file's name without .svg: lower-case letters, digits and '-', so a name
# can never reach outside the package's folder or the set's.
valid() { [[ "$1" =~ ^[a-z0-9-]{1,100}$ ]]; }
members=$(tar -tzf "$tarball")
has() { grep -qxF "$inside/$1.svg" <<<"$members"; }
extract() { tar -xzOf "$tarball" "$inside/$1.svg"; }

case "$1" in
    --list)
        grep -E "^$inside/[a-z0-9-]+\.svg$" <<<"$members" | sed -e "s|^$inside/||" -e 's|\.svg$||'
        ;;
    --verify)
        bad=0
        for file in "$folder"/*.svg; do
            [[ -e "$file" ]] || continue
            name=$(basename "$file" .svg)
            if ! valid "$name" || ! has "$name" || ! cmp -s <(extract "$name") "$file"; then
                echo "import-art: $file is not $inside/$name.svg of $package@$version" >&2
                bad=1
            fi
        done
        [[ $bad -eq 0 ]] && echo "import-art: every file in $folder matches $package@$version"
        exit $bad
        ;;
    *)
        for name in "$@"; do
            valid "$name" || die "\"$name\": a name is lower-case letters, digits and '-' only"
            has "$name" || die "$package@$version has no $inside/$name.svg"
        done
        # The package's licence travels with the files.
        while read -r licence; do
            tar -xzOf "$tarball" "$licence" >"$folder/$(basename "$licence")"
        done < <(grep -iE '^package/(licen[cs]e|copying)[^/]*$' <<<"$members")
        for name in "$@"; do
            extract "$name" >"$folder/$name.svg"
            echo "import-art: $folder/$name.svg"
        done
        ;;
esac
