# shellcheck shell=sh
# harness.sh - sourced by the checks of the build: parts, skips, tools, verdicts, runs, a work
# directory
# SPDX-License-Identifier: ISC
#
# A check is a script NAME.sh ARG..., which tests/CMakeLists.txt's check()
# registers.  ctest gives it, in its environment, CHECK_PART, the part to
# run of a check in parts, CHECK_SKIP, why the check does not apply to this
# build, empty where it does, and SKIP_LOG, the file where ctest gathers
# the reasons of its run's skips.  Sourcing this skips a check that does
# not apply, and gives it $check, its name (NAME, or NAME_PART), $part, and
# $work, a directory of its own that goes at its end, with what its tools
# leave in TMPDIR.
#
# The harness owns the verdict.  A check says each failure with failed, and
# ends by reaching its last line, or at once with fatal or end_check; its
# status is then 1 if anything failed, else 0.  A check that cannot be
# judged, for want of an argument or a fixture or because a command stopped
# it before its verdict, is broken: it says so in a line "ERROR: ..." and
# ends with status 99, never 0 or 1.  A skip is status 77.
# shellcheck disable=SC2034,SC2154 # set and read by the sourcing script
set -eu
part=${CHECK_PART-} status=0 ending=
check=$(basename "$0" .sh)${part:+_$part}
# shellcheck source=../cmake/release.sh
. "$(dirname "$0")/../cmake/release.sh"
work_in "${TMPDIR:-/tmp}"
# The end of every check: its work directory goes, and its status is its verdict.
finish() {
	ended=$?
	rm -rf "$work"
	if [ -z "$ending" ]; then
		if [ "$ended" = 0 ]; then
			ended=$status
		else
			echo "ERROR: $check stopped at status $ended of a command," \
			    "before its verdict"
			ended=99
		fi
	fi
	exit "$ended"
}
trap finish EXIT
# skip WHY: the check does not run here, saying why on its output and in the run's list.
skip() {
	echo "skipped: $*"
	[ -z "${SKIP_LOG-}" ] || printf '%s: %s\n' "$check" "$*" >>"$SKIP_LOG"
	ending=1
	exit 77
}
[ -z "${CHECK_SKIP-}" ] || skip "$CHECK_SKIP"
# failed WHAT: the check fails, going on to say what else fails.
failed() {
	echo "FAIL: $*"
	status=1
}
# end_check: the check ends here, with its verdict so far.
end_check() {
	ending=1
	exit "$status"
}
# fatal WHAT: the check fails, and nothing after can be judged.
fatal() {
	failed "$@"
	end_check
}
# broken WHAT: the check cannot be judged, for WHAT.
broken() {
	echo "ERROR: $check: $*"
	ending=1
	exit 99
}
# arguments COUNT USAGE ARG...: broken unless there are at least COUNT ARGs, saying USAGE.
arguments() {
	want=$1 usage=$2
	shift 2
	[ $# -ge "$want" ] || broken "usage: ${0##*/} $usage"
}
# fixture PATH: broken unless PATH is there.
fixture() {
	[ -e "$1" ] || broken "no $1"
}
# needs TOOL PACKAGE [WHAT]: a skip unless TOOL is here, naming the Debian PACKAGE that has it
# and WHAT goes untried without it.
needs() {
	command -v "$1" >/dev/null 2>&1 || skip "no $1 here (Debian's $2)${3:+: $3}"
}
# no_part: the check has no part $part.
no_part() {
	broken "no part \"$part\""
}
# full_disk: $on_full, a script that runs a command where the directory $full is a full
# tmpfs, or a skip where none can be mounted here, with the reason.
full_disk() {
	needs unshare util-linux "the full disk is not tried"
	needs mount mount "the full disk is not tried"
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
# A check of a release script names it, tested=NAME.sh, and sets runner, a function of its own
# that runs it by run_tested.
# run_tested COMMAND...: COMMAND in $work; its status in $ran, what it left in the directory
# $out in $built, its messages in $work/err.
run_tested() {
	ran=0
	(cd "$work" && "$@" >/dev/null 2>"$work/err") || ran=$?
	built=$(find "$out" -mindepth 1 | paste -sd ' ')
}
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
# refuses WHY ARG...: "$runner ARG..." is refused with "$tested: WHY".
refuses() {
	why=$1
	shift
	"$runner" "$@"
	refused "$tested: $why"
}
