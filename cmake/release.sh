# shellcheck shell=sh
# release.sh - sourced by the release scripts: their clean start, refusals, strip and work directory
# (and by CI, which asks it what is installed)
# SPDX-License-Identifier: ISC
me=${0##*/}
# refuse WHY...: the script's refusal, on standard error, status 1.
refuse() {
	echo "$me: $*" >&2
	exit 1
}
# start_clean ARG...: this script again, as "$0 --clean ARG...", in umask 022 and under env -i
# with nothing of the builder's environment but PATH and SOURCE_DATE_EPOCH, and the words
# VAR=VALUE of $clean_env, if set.
start_clean() {
	# shellcheck disable=SC2086 # its words
	exec env -i PATH="$PATH" LC_ALL=C \
	    ${SOURCE_DATE_EPOCH+"SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"} ${clean_env-} \
	    sh -c 'umask 022 && exec sh "$@"' sh "$0" --clean "$@"
}
# installed PACKAGE: dpkg has PACKAGE installed.
installed() {
	dpkg-query -W -f '${Status}' "$1" 2>/dev/null | grep -qx 'install ok installed'
}
# debian_strip STRIP PROGRAM [OPTION...]: PROGRAM stripped by STRIP as Debian strips a
# program, its .comment and .note sections too.
debian_strip() {
	strip=$1
	shift
	"$strip" --remove-section=.comment --remove-section=.note "$@"
}
# unhardened PROGRAM: each part of Debian's default hardening that the ELF PROGRAM lacks, a
# line each, or nothing where it has them all: its vfprintf fortified (the C library's
# unchecked ones that a static C++ library calls are not its own), read-only relocations, a
# position-independent executable, every symbol bound at start, and the stack protector.
unhardened() {
	elf=$(readelf -W -h -l -d --dyn-syms "$1") || {
		echo "readelf cannot read $1"
		return
	}
	printf '%s\n' "$elf" | grep -q ' __vfprintf_chk' ||
	    echo "fortified calls (__vfprintf_chk)"
	printf '%s\n' "$elf" | grep -q 'GNU_RELRO' ||
	    echo "read-only relocations (GNU_RELRO)"
	printf '%s\n' "$elf" | grep -Eq 'Type: +DYN' ||
	    echo "position independence (type DYN)"
	printf '%s\n' "$elf" | grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW' ||
	    echo "binding at start (BIND_NOW)"
	printf '%s\n' "$elf" | grep -q ' __stack_chk_fail' ||
	    echo "the stack protector (__stack_chk_fail)"
}
# work_in DIR: $work, a new directory in DIR, and TMPDIR there, which go when the script
# ends, by HUP, INT or TERM too (128 + the signal).
work_in() {
	work=$(mktemp -d "$1/.${me%.sh}.XXXXXX")
	trap 'rm -rf "$work"' EXIT
	trap 'exit 129' HUP
	trap 'exit 130' INT
	trap 'exit 143' TERM
	export TMPDIR="$work"
}
