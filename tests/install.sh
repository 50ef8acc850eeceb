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
for way in install script; do
	prefix="$work/it's a prefix by $way"
	case $way in
	install) "$cmake" --install "$build" --config "$config" --prefix "$prefix" >/dev/null ;;
	script)
		"$cmake" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_CONFIG_NAME="$config" \
		    -P "$build/cmake_install.cmake" >/dev/null
		;;
	esac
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
