#!/usr/bin/env bash
# cost.sh - instructions and peak memory of ternary-search above process start-up
# SPDX-License-Identifier: ISC
#
# Builds the release program and a trivial one (main returns 0) in the same
# tree, and the plain C peer (bench/peer.c: the same search, with scanf and
# printf) with the C compiler at -O2, linked with -z relro and -z now as the
# program is.  For each input it prints the
# instruction count under callgrind and the peak resident memory of each,
# and the difference: the program's own cost.  The inputs are tests 0, 5
# and 14, and test 5 after 1 MiB of white space and after 1 MiB of leading
# zeros.  The peer must first write the program's bytes on each of them and
# on every test number, or nothing is measured.  Then each input's own
# instructions are compared with the peer's.
# The symbols each program imports are counted too: under -z now the
# loader looks every one up at start.
# Programs named as arguments are measured the same way, for comparison.
#
# Every program runs with an empty environment: the dynamic loader scans
# the environment at start-up, so a large one adds tens of thousands of
# instructions and makes runs incomparable.
set -euo pipefail
cd "$(dirname "$0")/.."

for tool in valgrind /usr/bin/time readelf "${CC:-cc}"; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		echo "cost.sh: $tool is needed (Debian packages valgrind, time, binutils, gcc)" >&2
		exit 1
	fi
done

cmake --preset release >/dev/null
cmake --build --preset release --target ternary-search trivial >/dev/null
bench=build/release/bench
triv=$bench/trivial
peer=$bench/peer
# Linked as the program is, with every symbol bound at start, so that the
# loader's binding counts the same for both.
"${CC:-cc}" -O2 -Wl,-z,relro,-z,now -o "$peer" bench/peer.c

inputs=(0 5 14 spaces zeros)
mib=1048576
for t in 0 5 14; do
	echo "$t" >"$bench/input-$t"
done
{ head -c $mib /dev/zero | tr '\0' ' '; echo 5; } >"$bench/input-spaces"
{ head -c $mib /dev/zero | tr '\0' '0'; echo 5; } >"$bench/input-zeros"

# The peer must do the program's work: the same bytes on every test number and every input.
for t in $(seq 0 19) "${inputs[@]}"; do
	[ -f "$bench/input-$t" ] || echo "$t" >"$bench/input-$t"
	build/release/ternary-search <"$bench/input-$t" >"$bench/program.out"
	"$peer" <"$bench/input-$t" >"$bench/peer.out"
	if ! differ=$(cmp "$bench/program.out" "$bench/peer.out" 2>&1); then
		echo "cost.sh: on input $t the peer does other work than the program: $differ" >&2
		exit 1
	fi
done

instructions() {
	env -i "$(command -v valgrind)" --tool=callgrind \
	    --callgrind-out-file=/dev/null "$2" <"$1" 2>&1 >/dev/null |
	    sed -n 's/.*Collected : //p'
}

# Peak resident set in KiB, the least of five runs, since it varies a little.
peak() {
	local best='' kib
	for _ in 1 2 3 4 5; do
		kib=$(env -i /usr/bin/time -f %M "$2" <"$1" 2>&1 >/dev/null | tail -n 1)
		if [ -z "$best" ] || [ "$kib" -lt "$best" ]; then
			best=$kib
		fi
	done
	echo "$best"
}

row() {
	printf '%-7s %14s %14s %14s %10s %10s %10s\n' "$@"
}

declare -A trivial_cost own_cost
for t in "${inputs[@]}"; do
	trivial_cost[$t]=$(instructions "$bench/input-$t" "$triv")
done

for prog in build/release/ternary-search "$peer" "$@"; do
	libs=$(ldd "$prog" | awk '/libstdc\+\+|libgcc_s/ { print $1 }' | tr '\n' ' ')
	echo "$prog"
	echo "C++ runtime libraries linked: ${libs:-none}"
	# Each symbol the loader binds, at start under -z now.
	imports=$(readelf -W -r "$prog" | awk '$5 ~ /@/ { sub(/@.*/, "", $5); print $5 }' |
	    sort -u | paste -sd ' ')
	echo "symbols imported: $(wc -w <<<"$imports") ($imports)"
	row input instructions trivial own 'peak KiB' trivial own
	for t in "${inputs[@]}"; do
		input=$bench/input-$t
		pi=$(instructions "$input" "$prog")
		ti=${trivial_cost[$t]}
		pm=$(peak "$input" "$prog")
		tm=$(peak "$input" "$triv")
		own_cost[$prog,$t]=$((pi - ti))
		row "$t" "$pi" "$ti" $((pi - ti)) "$pm" "$tm" $((pm - tm))
	done
	echo
done

echo "own instructions against the peer's"
printf '%-7s %14s %14s %8s\n' input program peer ratio
for t in "${inputs[@]}"; do
	p=${own_cost[build/release/ternary-search,$t]}
	q=${own_cost[$peer,$t]}
	printf '%-7s %14s %14s %8s\n' "$t" "$p" "$q" \
	    "$(awk -v p="$p" -v q="$q" 'BEGIN { printf "%.3f", p / q }')"
done
