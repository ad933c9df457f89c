#!/bin/sh
# package.sh
#
# Builds the Debian package of the launcher with CPack's DEB generator:
# build-package/vostra-launcher_<version>_amd64.deb, its dependencies
# computed from the binary by dpkg-shlibdeps. Prints the package's path as
# the last line.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

BUILD=build-package
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DVOSTRA_TESTS=OFF -DVOSTRA_SANITIZE=OFF >/dev/null
cmake --build "$BUILD" --target vostra-launcher vostra-package-icons vostra-package-changelog -j"$(nproc)"
# The start entry's folder name is not ASCII: CPack's archiver needs a
# UTF-8 character type to read it, which a bare environment lacks.
(cd "$BUILD" && LC_ALL=C.UTF-8 cpack -G DEB >/dev/null)
ls "$BUILD"/vostra-launcher_*_amd64.deb
