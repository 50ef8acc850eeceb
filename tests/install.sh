#!/bin/sh
# install.sh SKIP CMAKE BUILD CONFIG - what cmake --install puts where
# SPDX-License-Identifier: ISC
set -eu
if [ -n "$1" ]; then
	echo "skipped: $1"
	exit 77
fi
cmake=$2 build=$3 config=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/it's a prefix"
"$cmake" --install "$build" --config "$config" --prefix "$prefix" >/dev/null
installed=$(cd "$prefix" && find . ! -type d | sort)
if [ "$installed" != "./bin/ternary-search
./share/doc/ternary-search/LICENSE
./share/man/man1/ternary-search.1.gz" ]; then
	printf 'the install holds:\n%s\n' "$installed"
	exit 1
fi
echo "ok: the program, its page and its licence, and nothing else"
