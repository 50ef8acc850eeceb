#!/bin/sh
# difference.sh WANT GOT - where the file GOT first differs from WANT, in three lines
# SPDX-License-Identifier: ISC
# cmp's first difference, then the line it is in from each file, its invisible bytes shown as
# cat -A shows them (^I a tab, $ a line's end, M- a byte over 127), cut at 160 columns.
# Status 0 where the files are the same, 1 where they differ, 2 where one cannot be read.
set -u
at=$(cmp "$1" "$2" 2>&1)
case $? in
0) exit 0 ;;
1) ;;
*) echo "difference.sh: $at" >&2 && exit 2 ;;
esac
line=$(printf '%s\n' "$at" | sed -n 's/.*line \([0-9]*\)$/\1/p')
line=${line:-1}
echo "${at#cmp: }"
for f in "$1" "$2"; do
	shown=$(sed -n "${line}p" "$f" | cat -A | cut -c 1-160)
	printf '%s, line %s: %s\n' "$f" "$line" "$shown"
done
exit 1
