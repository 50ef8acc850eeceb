#!/bin/sh
# install.sh CMAKE BUILD CONFIG PROGRAM - what the install puts where, PROGRAM the program's
# file name
# SPDX-License-Identifier: ISC
# Both ways README gives: cmake --install, and the install script itself, which CMake 4 needs
# where the build's path is not UTF-8.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 4 "CMAKE BUILD CONFIG PROGRAM" "$@"
cmake=$1 build=$2 config=$3 program=$4
fixture "$build/cmake_install.cmake"
major=$("$cmake" --version | sed -n '1s/^cmake version \([0-9]*\)\..*/\1/p')
utf8=yes
printf '%s' "$build" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 || utf8=no
for way in install script; do
	prefix="$work/it's a prefix by $way"
	ran=0
	case $way in
	install)
		if [ "$utf8" = no ] && [ "${major:-0}" -ge 4 ]; then
			echo "not tried: cmake --install, which CMake $major cannot run from a" \
			    "build path that is not UTF-8, where README gives the install script"
			continue
		fi
		"$cmake" --install "$build" --config "$config" --prefix "$prefix" \
		    >"$work/out" 2>&1 || ran=$?
		;;
	script)
		"$cmake" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_CONFIG_NAME="$config" \
		    -P "$build/cmake_install.cmake" >"$work/out" 2>&1 || ran=$?
		;;
	esac
	if [ "$ran" != 0 ]; then
		failed "the install by $way: status $ran: $(cat "$work/out")"
		continue
	fi
	installed=$(cd "$prefix" && find . ! -type d | sort)
	if [ "$installed" != "./bin/$program
./share/doc/ternary-search/LICENSE
./share/man/man1/ternary-search.1.gz" ]; then
		failed "the install by $way holds:
$installed"
	else
		echo "ok: the install by $way: the program, its page and its licence," \
		    "and nothing else"
	fi
done
