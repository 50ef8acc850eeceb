#!/bin/sh
# toolchain.sh CMAKE SOURCE GENERATOR MAKE - the WASI toolchain names what it lacks, and only that
# SPDX-License-Identifier: ISC
# SOURCE is configured for WASI with a PATH that has all of /usr/bin but llvm-ar: configure
# must name it, with its Debian package and README.md's line, and say nothing of its own
# that is not so (that Ninja is missing, as CMake says after a toolchain's fatal error).
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 4 "CMAKE SOURCE GENERATOR MAKE" "$@"
cmake=$1 source=$2 generator=$3 make=$4
fixture "$source/cmake/wasi.cmake"
mkdir "$work/bin"
for f in /usr/bin/* /bin/*; do
	case ${f##*/} in
	llvm-ar) ;;
	*) [ -e "$work/bin/${f##*/}" ] || ln -s "$f" "$work/bin/" ;;
	esac
done
ran=0
PATH=$work/bin "$cmake" -S "$source" -B "$work/tree" -G "$generator" -DCMAKE_MAKE_PROGRAM="$make" \
    --toolchain "$source/cmake/wasi.cmake" -DBUILD_TESTING=OFF >"$work/out" 2>&1 || ran=$?
said=$(tr -s ' \n' '  ' <"$work/out")
case $said in
*"needs what is not here: "*"llvm-ar (Debian's llvm)"*'README.md'"'"'s "Other platforms" installs'*)
	[ "$ran" != 0 ] || failed "configure passed without llvm-ar"
	case $said in
	*Ninja*) failed "configure says more than what is missing: $said" ;;
	*) echo "ok: without llvm-ar configure names it, its package and README's line" ;;
	esac
	;;
*) failed "without llvm-ar configure says: $(grep -A 4 'CMake Error' "$work/out" | head -n 8)" ;;
esac
