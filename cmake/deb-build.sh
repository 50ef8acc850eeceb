#!/bin/sh
# deb-build.sh OUT SOURCE CMAKE - the .deb of SOURCE in OUT, built afresh
# SPDX-License-Identifier: ISC
# The program is configured, built and packaged in a new tree of its own, with the tools
# and flags the project names and nothing of the builder's environment but PATH and
# SOURCE_DATE_EPOCH: no CXXFLAGS, LD_RUN_PATH, CPATH, LIBRARY_PATH, COMPILER_PATH,
# GCC_EXEC_PREFIX, DEB_BUILD_OPTIONS or variable of CMake's reaches the toolchain, nor the
# outer tree's generator or make program: PATH chooses them, Ninja where it has ninja, else
# Make, and g++ and the binutils with them.
set -eu
# shellcheck source=release.sh
. "$(dirname "$0")/release.sh"
[ "${1-}" = --clean ] || start_clean "$@"
out=$(cd "$2" && pwd) source=$3 cmake=$4 generator="Unix Makefiles"
if command -v ninja >/dev/null 2>&1; then
	generator=Ninja
fi
work_in "$out"
# The compilers keep their temporary files where they would in any build: CMake cannot read
# the linker's command line, which names one, when its directory holds a quote.
env -u TMPDIR "$cmake" -S "$source" -B "$work/program" -G "$generator" \
    -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER=g++
env -u TMPDIR "$cmake" --build "$work/program" --config Release --target deb
for deb in "$work/program/"*.deb; do
	mv -f "$deb" "$out/"
	echo "$me: wrote $out/${deb##*/}"
done
