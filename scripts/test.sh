#!/bin/sh
# Installs what is missing, builds the launcher with AddressSanitizer and
# runs every test. Starts a virtual X display when there is none, since the
# window tests need one.
set -eu
cd "$(dirname "$0")/.."
./scripts/install-deps.sh

BUILD=build-test
# Compiled objects are kept by ccache between runs (in ~/.cache/ccache), so
# a fresh clone on a machine that ran the tests before builds in a fraction
# of the time; paths below the checkout are taken relative to it, so a
# clone elsewhere finds them too.
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=true
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DVOSTRA_SANITIZE=ON \
    -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$BUILD" -j"$(nproc)"

# With no session bus, GLib would start one per test program (X11
# autolaunch), left running after the tests; there is nothing to talk to.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-disabled:}"

# One test more than the cores: the window tests spend much of their time
# waiting on their X servers and their pages.
JOBS=$(($(nproc) + 1))
# The tests that want some display (the window tests start servers of
# their own) get one, ended with this script.
. ./scripts/lib.sh
vostra_trap
[ -n "${DISPLAY:-}" ] || vostra_start_xvfb -screen 0 1600x900x24
ctest --test-dir "$BUILD" --output-on-failure -j"$JOBS" "$@"
