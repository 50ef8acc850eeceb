#!/bin/sh
# install.sh CMAKE BUILD CONFIG PROGRAM - what cmake --install puts where, PROGRAM the
# program's file name
# SPDX-License-Identifier: ISC
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 4 "CMAKE BUILD CONFIG PROGRAM" "$@"
cmake=$1 build=$2 config=$3 program=$4
prefix="$work/it's a prefix"
"$cmake" --install "$build" --config "$config" --prefix "$prefix" >/dev/null
installed=$(cd "$prefix" && find . ! -type d | sort)
if [ "$installed" != "./bin/$program
./share/doc/ternary-search/LICENSE
./share/man/man1/ternary-search.1.gz" ]; then
	failed "the install holds:
$installed"
else
	echo "ok: the program, its page and its licence, and nothing else"
fi
