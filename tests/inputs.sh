#!/bin/sh
# inputs.sh DIR - the test numbers and the cases of tests/inputs, each as a file of its bytes in DIR
# SPDX-License-Identifier: ISC
# Writes DIR/test-N for each test number N and DIR/NAME for each case of tests/inputs, and
# prints their names in that order, one a line.  The one reader of that file.
set -eu
dir=$1 tab=$(printf '\t')
for n in $(seq 0 19); do
	printf '%s' "$n" >"$dir/test-$n"
	echo "test-$n"
done
while IFS= read -r line; do
	case $line in
	'#'*) continue ;;
	*"$tab"*) ;;
	*)
		echo "inputs.sh: a case is a name, a tab and its bytes, not \"$line\"" >&2
		exit 2
		;;
	esac
	name=${line%%"$tab"*}
	case $name in
	'' | *[!a-z0-9-]*)
		echo "inputs.sh: a case's name is lower-case letters, digits and -," \
		    "not \"$name\"" >&2
		exit 2
		;;
	esac
	[ ! -e "$dir/$name" ] || { echo "inputs.sh: two cases named $name" >&2; exit 2; }
	printf '%b' "${line#*"$tab"}" >"$dir/$name"
	echo "$name"
done <"$(dirname "$0")/inputs"
