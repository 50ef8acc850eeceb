# shellcheck shell=sh
# refusals.sh - sourced by the tests of the release files: skips, failures and refusals
# SPDX-License-Identifier: ISC
#
# A script that sources this sets runner, the function that runs the
# script under test, and me, that script's name; the runner leaves its
# status in $ran, what it wrote in $built and its messages in $work/err.
# shellcheck disable=SC2034,SC2154 # set and read by the sourcing script
status=0
skip() {
	echo "skipped: $*"
	exit 77
}
failed() {
	echo "FAIL: $*"
	status=1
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
# refuses WHY ARG...: "$runner ARG..." is refused with "$me: WHY".
refuses() {
	why=$1
	shift
	"$runner" "$@"
	refused "$me: $why"
}
