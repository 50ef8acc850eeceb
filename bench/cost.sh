#!/usr/bin/env bash
# cost.sh - instructions and peak memory of ternary-search above process start-up
# SPDX-License-Identifier: ISC
#
# Builds the release program and a trivial one (main returns 0) in the same
# tree, then for a few test numbers prints the instruction count under
# callgrind and the peak resident memory of each, and the difference: the
# program's own cost.  Programs named as arguments are measured the same
# way, for comparison.
#
# Every program runs with an empty environment: the dynamic loader scans
# the environment at start-up, so a large one adds tens of thousands of
# instructions and makes runs incomparable.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in valgrind /usr/bin/time; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		echo "cost.sh: $tool is needed (Debian packages valgrind and time)" >&2
		exit 1
	fi
done

cmake --preset release >/dev/null
cmake --build --preset release --target ternary-search trivial >/dev/null
triv=build/release/bench/trivial

instructions() {
	env -i "$(command -v valgrind)" --tool=callgrind \
	    --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
	    sed -n 's/.*Collected : //p'
}

# Peak resident set in KiB, the least of five runs, since it varies a little.
peak() {
	local input=$1 best= kib
	shift
	for _ in 1 2 3 4 5; do
		kib=$(echo "$input" | env -i /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
		if [ -z "$best" ] || [ "$kib" -lt "$best" ]; then
			best=$kib
		fi
	done
	echo "$best"
}

row() {
	printf '%-5s %14s %14s %14s %10s %10s %10s\n' "$@"
}

for prog in build/release/ternary-search "$@"; do
	libs=$(ldd "$prog" | awk '/libstdc\+\+|libgcc_s/ { print $1 }' | tr '\n' ' ')
	echo "$prog"
	echo "C++ runtime libraries linked: ${libs:-none}"
	row test instructions trivial own 'peak KiB' trivial own
	for t in 0 5 14; do
		pi=$(echo $t | instructions "$prog")
		ti=$(echo $t | instructions "$triv")
		pm=$(peak $t "$prog")
		tm=$(peak $t "$triv")
		row "$t" "$pi" "$ti" $((pi - ti)) "$pm" "$tm" $((pm - tm))
	done
	echo
done
