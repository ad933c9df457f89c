#!/bin/sh
# package_test.sh BUILD_DIR
#
# The Debian package end to end: makes the package of the build at hand
# (scripts/package.sh BUILD_DIR; nothing is compiled), unpacks it into a
# temporary root with dpkg -x, checks what lands where (the binary, the
# start entry under its desktop-file ID, the icons at 48 and 256 pixels,
# the copyright file and the changelog), that its dependencies were
# computed from the binary, that lintian finds no error, and that the first
# start of the unpacked binary installs per user within seconds although
# the operator cannot be reached. Needs a display (run-with-xvfb.sh).
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$(cd "$1" && pwd)
. "$ROOT/scripts/lib.sh"
vostra_trap
WORK=$(mktemp -d /tmp/vostra-package-test-XXXXXX)
vostra_track_path "$WORK"


"$ROOT/scripts/package.sh" "$BUILD" >"$WORK/package.out" 2>"$WORK/package.log" || {
    echo "FAILED: scripts/package.sh"
    tail -n 20 "$WORK/package.out" "$WORK/package.log"
    exit 1
}
DEB=$(tail -n 1 "$WORK/package.out")
vostra_check "package named vostra-launcher_<version>_amd64.deb" \
    "basename '$DEB' | grep -Eq '^vostra-launcher_[0-9.]+_amd64\.deb\$'"

dpkg -x "$DEB" "$WORK/root"
R="$WORK/root/usr"
ENTRY="$R/share/applications/Orbix网/Vostra/Vostra.desktop"
vostra_check "launcher in /usr/bin" "[ -x '$R/bin/vostra-launcher' ]"
vostra_check "start entry at the per-user entry's desktop-file ID" "[ -f '$ENTRY' ]"
vostra_check "start entry valid" "desktop-file-validate '$ENTRY'"
ICON=$(sed -n 's/^Icon=//p' "$ENTRY")
vostra_check "icon named by the entry at 48 pixels" \
    "file '$R/share/icons/hicolor/48x48/apps/$ICON.png' | grep -q '48 x 48'"
vostra_check "icon named by the entry at 256 pixels" \
    "file '$R/share/icons/hicolor/256x256/apps/$ICON.png' | grep -q '256 x 256'"
vostra_check "copyright file" "[ -s '$R/share/doc/vostra-launcher/copyright' ]"
vostra_check "changelog" "gzip -t '$R/share/doc/vostra-launcher/changelog.gz'"
vostra_check "dependencies from the binary" "dpkg-deb -f '$DEB' Depends | grep -q 'libwebkit2gtk-4.1-0'"
vostra_check "section lintian accepts for /usr/bin" "[ \"\$(dpkg-deb -f '$DEB' Section)\" != games ]"
lintian "$DEB" >"$WORK/lintian.txt" 2>&1 || true
vostra_check "lintian reports no error" "! grep -q '^E:' '$WORK/lintian.txt'"
grep -E '^[EW]:' "$WORK/lintian.txt" || true

# The first start of the unpacked binary, the operator out of reach.
H="$WORK/home"
mkdir -p "$H"
HOME="$H" XDG_DATA_HOME="$H/.local/share" XDG_CACHE_HOME="$H/.cache" XDG_CONFIG_HOME="$H/.config" \
    VOSTRA_OPERATOR_URL="http://127.0.0.1:9" WEBKIT_DISABLE_SANDBOX_THIS_IS_DANGEROUS=1 \
    "$R/bin/vostra-launcher" >"$WORK/launcher.out" 2>&1 &
LAUNCHER=$!
vostra_track "$LAUNCHER"
INSTALLED="$H/.local/share/orbix/vstr"
APPS="$H/.local/share/applications/Orbix网/Vostra"
# The first start writes the entries and then puts the installed copy in
# place (by a rename): done once the copy is the package's binary, byte
# for byte.
installed() { cmp -s "$R/bin/vostra-launcher" "$INSTALLED/vostra-launcher"; }
start=$(date +%s)
vostra_wait_until 30 "the installed copy" installed || true
took=$(($(date +%s) - start))
vostra_check "per-user install within seconds (${took} s)" "[ $took -le 10 ]"
vostra_check "installed copy" installed
vostra_check "settings file unpacked" "[ -f '$INSTALLED/res/systemset.ini' ]"
vostra_check "per-user start entry" "[ -f '$APPS/Vostra.desktop' ]"
vostra_check "per-user uninstall entry" "[ -f '$APPS/卸载-Vostra.desktop' ]"
vostra_check "launcher still runs (login window up)" "vostra_alive $LAUNCHER"
[ $VOSTRA_FAILED -eq 0 ] || tail -n 20 "$WORK/launcher.out"

exit $VOSTRA_FAILED
