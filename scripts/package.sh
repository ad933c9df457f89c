#!/bin/sh
# package.sh [BUILD_DIR]
#
# Builds the Debian package of the launcher with CPack's DEB generator, its
# dependencies computed from the binary by dpkg-shlibdeps. Prints the
# package's path as the last line.
#
# Without an argument: a Release build of its own in build-package/, and
# the package build-package/vostra-launcher_<version>_amd64.deb, as
# released. With BUILD_DIR: the package of that build as it stands (built
# already; nothing is compiled), in BUILD_DIR/deb/. The package test uses
# the latter on the test build, so that CI compiles the launcher once.
set -eu
cd "$(dirname "$0")/.."

if [ $# -ge 1 ]; then
    BUILD=$1
    OUT="$BUILD/deb"
    [ -x "$BUILD/vostra-launcher" ] || { echo "package.sh: $BUILD has no built launcher" >&2; exit 1; }
else
    ./scripts/install-deps.sh
    BUILD=build-package
    OUT="$BUILD"
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVOSTRA_TESTS=OFF -DVOSTRA_SANITIZE=OFF >/dev/null
    cmake --build "$BUILD" --target vostra-launcher vostra-package-icons vostra-package-changelog -j"$(nproc)"
fi
mkdir -p "$OUT"
rm -f "$OUT"/vostra-launcher_*_amd64.deb
OUT_PATH=$(cd "$OUT" && pwd)
# The start entry's folder name is not ASCII: CPack's archiver needs a
# UTF-8 character type to read it, which a bare environment lacks.
(cd "$BUILD" && LC_ALL=C.UTF-8 cpack -G DEB -B "$OUT_PATH" >/dev/null)
ls "$OUT"/vostra-launcher_*_amd64.deb
