# shellcheck shell=sh
# harness.sh - sourced by the checks of the build: skips, failures, refusals, a work directory
# SPDX-License-Identifier: ISC
#
# A check is a script NAME.sh [PART] SKIP ARG...: a non-empty SKIP says why
# it does not apply to this build.  Sourcing this gives it $check, its name
# (NAME, or NAME_PART once part is set), $status, which failed() sets to 1,
# and $work, a directory of its own that goes at its end, with what its
# tools leave in TMPDIR.  A check that skips says why on its output and in
# the file $SKIP_LOG, where ctest gathers the reasons of its run.
# shellcheck disable=SC2034,SC2154 # set and read by the sourcing script
set -eu
check=$(basename "$0" .sh) part="" status=0
# shellcheck source=../cmake/release.sh
. "$(dirname "$0")/../cmake/release.sh"
work_in "${TMPDIR:-/tmp}"
skip() {
	echo "skipped: $*"
	[ -z "${SKIP_LOG-}" ] || printf '%s: %s\n' "$check${part:+_$part}" "$*" >>"$SKIP_LOG"
	exit 77
}
failed() {
	echo "FAIL: $*"
	status=1
}
# no_part: the refusal of a part the check does not have.
no_part() {
	echo "$check.sh: no part $part" >&2
	exit 2
}
# full_disk: $on_full, a script that runs a command where the directory $full is a full
# tmpfs, or a skip where none can be mounted here, with the reason.
full_disk() {
	on_full=$(dirname "$0")/on_full.sh full=$work/full
	mkdir "$full"
	why=$(sh "$on_full" "$full" true 2>&1) ||
	    skip "no tmpfs can be mounted here${why:+ ($why)}: the full disk is not tried"
}
# stand_in PATH LINE...: a shell script at PATH of those lines, made executable.
stand_in() {
	path=$1
	shift
	printf '#!/bin/sh\n' >"$path"
	printf '%s\n' "$@" >>"$path"
	chmod +x "$path"
}
# A check of the release scripts sets runner, the function that runs the
# script under test, and me, that script's name; the runner leaves its
# status in $ran, what it wrote in $built and its messages in $work/err.
# refused WHY: the last run ended with status 1, wrote nothing and said
# WHY, or more after it, last.
refused() {
	case $(tail -n 1 "$work/err") in
	"$1"*)
		if [ "$ran" = 1 ] && [ -z "$built" ]; then
			echo "ok: refused: $1"
			return
		fi
		;;
	esac
	failed "wanted \"$1\", got status $ran, $built and: $(cat "$work/err")"
}
# refuses WHY ARG...: "$runner ARG..." is refused with "$me: WHY".
refuses() {
	why=$1
	shift
	"$runner" "$@"
	refused "$me: $why"
}
