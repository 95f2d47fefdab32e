#!/bin/sh
# Installs the build into a staging folder (as a package would lay it out under /usr),
# makes the installed tree read-only, and starts the installed program headless from
# there with no --content: it must open its first scene from the installed pack (never
# the build tree's) and keep its preferences in the user's data directory.
#   staged_install.sh BUILD_DIR BUILD_CONTENT_DIR
set -eu
build=$1
built_content=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/pw-install-XXXXXX")
trap 'chmod -R u+w "$stage"; rm -rf "$stage"' EXIT
fail() { echo "staged install: $*" >&2; exit 1; }

DESTDIR="$stage/root" cmake --install "$build" --prefix /usr --strip >"$stage/install.log" ||
    { cat "$stage/install.log" >&2; fail "cmake --install failed"; }
usr="$stage/root/usr"
for file in bin/pelliwink lib/pelliwink/pelliwink-camera.so share/pelliwink/content/pack.json \
    share/applications/org.pelliwink.Pelliwink.desktop \
    share/icons/hicolor/scalable/apps/org.pelliwink.Pelliwink.svg \
    share/metainfo/org.pelliwink.Pelliwink.metainfo.xml; do
    [ -f "$usr/$file" ] || fail "$file is not installed"
done
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$usr/share/metainfo/org.pelliwink.Pelliwink.metainfo.xml" \
        >"$stage/appstream.log" 2>&1 || { cat "$stage/appstream.log" >&2; fail "bad AppStream metadata"; }
fi
grep -qx 'Exec=pelliwink' "$usr/share/applications/org.pelliwink.Pelliwink.desktop" ||
    fail "the desktop entry does not start pelliwink"

chmod -R a-w "$stage/root"
mkdir "$stage/home"
printf 'wait 0.5\nscene\nprefs\nclick /Canvas/PanelCaution/Box/BtnOk\nwait 1.2\nclick /Canvas/PanelTerms/Box/ToggleDontShow\nclick /Canvas/PanelTerms/Box/BtnOk\nwait 0.6\nprefs\nquit\n' >"$stage/run.script"
# Under the sanitizers, leak checking stops the threads with ptrace, which a traced
# program cannot do; the end-to-end cases check leaks on their own runs.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
export ASAN_OPTIONS
run() {
    env -u XDG_DATA_HOME HOME="$stage/home" "$@" "$usr/bin/pelliwink" --headless \
        --script "$stage/run.script" >"$stage/out" 2>&1 || { cat "$stage/out" >&2; fail "the installed program failed"; }
}
if command -v strace >/dev/null; then
    run strace -f -qq -e trace=open,openat -o "$stage/trace"
    grep -q "$usr/share/pelliwink/content/" "$stage/trace" || fail "the installed pack was not read"
    ! grep -q "\"$built_content" "$stage/trace" || fail "the installed program read the build tree's pack"
else
    run
fi
grep -qx 'current-scene 1_Loading' "$stage/out" || { cat "$stage/out" >&2; fail "the first scene did not open"; }
grep -qx 'pref ParentalMessage=1' "$stage/out" || { cat "$stage/out" >&2; fail "no preference was stored"; }
[ -s "$stage/home/.local/share/pelliwink/prefs" ] || fail "the preferences are not in ~/.local/share/pelliwink"
# The camera module loads from the installed tree: a card's own picture as the camera.
printf 'frames 1\nar camera\nquit\n' >"$stage/camera.script"
env -u XDG_DATA_HOME HOME="$stage/home" "$usr/bin/pelliwink" --headless --scene ARScene \
    --camera "$usr/share/pelliwink/content/ar/cards/A.png" --script "$stage/camera.script" \
    >"$stage/camera.out" 2>&1 || { cat "$stage/camera.out" >&2; fail "the installed program failed with a camera"; }
! grep -q "camera module" "$stage/camera.out" || { cat "$stage/camera.out" >&2; fail "the camera module did not load"; }
echo "staged install: ok"
