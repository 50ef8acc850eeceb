#!/usr/bin/env bash
# cost.sh - instructions and peak memory of ternary-search above process start-up
#
# Builds the release program and a trivial one (main returns 0) in the same
# tree, then for a few test numbers prints the instruction count under
# callgrind and the peak resident memory of each, and the difference: the
# program's own cost.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build --preset release --target ternary-search trivial >/dev/null
prog=build/release/ternary-search
triv=build/release/bench/trivial

instructions() {
	valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" \
	    2>&1 >/dev/null | sed -n 's/.*Collected : //p'
}

# Peak resident set in KiB, the least of five runs, since it varies a little.
peak() {
	local input=$1 best= kib
	shift
	for _ in 1 2 3 4 5; do
		kib=$(echo "$input" | /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -n 1)
		if [ -z "$best" ] || [ "$kib" -lt "$best" ]; then
			best=$kib
		fi
	done
	echo "$best"
}

libs=$(ldd "$prog" | awk '/libstdc\+\+|libgcc_s/ { print $1 }' | tr '\n' ' ')
echo "C++ runtime libraries linked: ${libs:-none}"
echo
printf '%-5s %14s %14s %14s %10s %10s %10s\n' test instructions trivial own \
    'peak KiB' trivial own
for t in 0 5 14; do
	pi=$(echo $t | instructions "$prog")
	ti=$(echo $t | instructions "$triv")
	pm=$(peak $t "$prog")
	tm=$(peak $t "$triv")
	printf '%-5s %14s %14s %14s %10s %10s %10s\n' "$t" "$pi" "$ti" \
	    $((pi - ti)) "$pm" "$tm" $((pm - tm))
done
