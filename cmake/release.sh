# shellcheck shell=sh
# release.sh - sourced by the release scripts: their refusals and their work directory
# SPDX-License-Identifier: ISC
me=${0##*/}
# fail WHY...: the script's refusal, on standard error, status 1.
fail() {
	echo "$me: $*" >&2
	exit 1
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
