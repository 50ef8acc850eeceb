#!/bin/sh
# probes.sh CMAKE SOURCE GENERATOR MAKE CXX - configure's probes: a refused flag, or a disk full
# SPDX-License-Identifier: ISC
# SOURCE is configured with CXX behind a wrapper that plays a toolchain refusing a flag, which
# configure must take as "unsupported", or a disk that fills as the probe of a flag or a symbol
# begins, which configure must refuse, naming the probe and keeping no answer for it.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 5 "CMAKE SOURCE GENERATOR MAKE CXX" "$@"
cmake=$1 source=$2 generator=$3 make=$4 cxx=$5
fixture "$source/CMakeLists.txt"
# shellcheck disable=SC2016 # for the stand-in
# The flag is found among the words of the command, a linker's flag as g++ (-Wl,-z,now) or
# clang++ (-Xlinker -z -Xlinker now) gives it, and a symbol in the probe's source.
stand_in "$work/c++" 'flag=$(cat "${0%/*}/flag")' \
    'words=$(printf " %s" "$@" | sed -e "s/ -Xlinker / /g" -e "s/,/ /g")' \
    'case "$words " in *" $flag "*) : >"${0%/*}/hit" ;; esac' \
    'for arg; do' \
    '	case $arg in *.cxx) ! grep -qF -e "$flag" "$arg" || : >"${0%/*}/hit" ;; esac' \
    'done' \
    'if [ -e "${0%/*}/hit" ]; then' \
    '	[ "$(cat "${0%/*}/mode")" = full ] || rm "${0%/*}/hit"' \
    '	echo "c++: fatal error: cannot write: No space left on device" >&2' \
    '	exit 1' \
    'fi' \
    "exec '$(printf '%s' "$cxx" | sed "s/'/'\\\\''/g")' \"\$@\""
n=0
while IFS='|' read -r mode flag var; do
	n=$((n + 1)) tree=$work/tree-$n
	printf '%s\n' "$flag" >"$work/flag"
	printf '%s\n' "$mode" >"$work/mode"
	rm -f "$work/hit"
	ran=0
	"$cmake" -S "$source" -B "$tree" -G "$generator" -DCMAKE_MAKE_PROGRAM="$make" \
	    -DBUILD_TESTING=OFF -DCMAKE_CXX_COMPILER="$work/c++" >"$work/out" 2>&1 || ran=$?
	cached=$(sed -n "s/^$var:[A-Z]*=//p" "$tree/CMakeCache.txt" 2>/dev/null || :)
	said=$(tr -s ' \n' '  ' <"$work/out")
	error=$(grep -A 6 "CMake Error" "$work/out" | head -n 8)
	case $mode in
	refused)
		if [ "$ran" = 0 ] && [ -z "$cached" ]; then
			echo "ok: a toolchain that refuses $flag builds without it"
		else
			failed "a toolchain that refuses $flag: status $ran, $var=$cached: $error"
		fi
		;;
	full)
		why="so $var cannot be known: is the disk full?"
		if [ "$ran" != 0 ] && [ "${said#*"$why"}" != "$said" ] &&
		    ! grep -q "^$var:" "$tree/CMakeCache.txt"; then
			echo "ok: a disk full from the probe of $flag on fails the configure," \
			    "naming $var"
		else
			failed "a disk full from the probe of $flag on:" \
			    "status $ran, $var=$cached:" \
			    "$error"
		fi
		;;
	esac
done <<'TABLE'
refused|-fstack-protector-strong|HAVE_STACK_PROTECTOR
full|-fstack-protector-strong|HAVE_STACK_PROTECTOR
full|-z now|LINKER_TAKES__z_now
full|getc_unlocked|HAVE_GETC_UNLOCKED
TABLE
