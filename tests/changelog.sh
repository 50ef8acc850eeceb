#!/usr/bin/env bash
# changelog.sh CHANGELOG-SCRIPT - NEWS made into changelogs, and refused with the cause and the line shown
# SPDX-License-Identifier: ISC
for tool in dpkg dpkg-parsechangelog; do
	if ! command -v $tool >/dev/null 2>&1; then
		echo "skipped: no $tool here (Debian's dpkg-dev)"
		exit 77
	fi
done
script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# convert NEWS-TEXT: the changelog in $work/out, the messages in $work/err.
convert() {
	printf '%s' "$1" >"$work/NEWS"
	sh "$script" "$work/NEWS" ternary-search 1.0.0 'A Builder <a@b.example>' \
	    'the test' >"$work/out" 2>"$work/err"
}

# accepts NEWS-TEXT CHANGELOG
accepts() {
	if ! convert "$1"; then
		printf 'FAIL: refused:\n%s\n%s\n' "$1" "$(cat "$work/err")"
		status=1
	elif [ "$(cat "$work/out"; echo .)" != "$2." ] || [ -s "$work/err" ]; then
		printf 'FAIL:\n%s\n--- wanted:\n%s\n--- got:\n%s\n%s\n' "$1" "$2" \
		    "$(cat "$work/out")" "$(cat "$work/err")"
		status=1
	else
		echo "ok: accepted: ${1%%$'\n'*}"
	fi
}

# refuses NEWS-TEXT MESSAGE
refuses() {
	if convert "$1"; then
		printf 'FAIL: accepted:\n%s\n' "$1"
		status=1
	elif [ "$(cat "$work/err")" != "$2" ] || [ -s "$work/out" ]; then
		printf 'FAIL:\n%s\n--- wanted:\n%s\n--- got:\n%s\n' "$1" "$2" \
		    "$(cat "$work/err")"
		status=1
	else
		echo "ok: ${2%%$'\n'*}"
	fi
}

h=$'ternary-search 1.0.0 (2026-12-20)\n\n'
sig=$'\n\n -- A Builder <a@b.example>  '
items=$'  * One; [two] \\three \\\\n ${HOME} @PROJECT_NAME@ "quoted" `id` $(id).\n    <semicolon> <open> <close> <backslash> stay as written.\n\n  * Namé, naïve, €; after an empty line.'
accepts "$h$items"$'\n\nternary-search 0.9.0~rc1-2 (2026-02-28)\n\n  * Older.\n' \
    "ternary-search (1.0.0) unstable; urgency=medium

$items${sig}Sun, 20 Dec 2026 00:00:00 +0000

ternary-search (0.9.0~rc1-2) unstable; urgency=medium

  * Older.${sig}Sat, 28 Feb 2026 00:00:00 +0000
"
# The ends of the file, older releases on one day and before 1975, and
# the earliest date a newest release may have.
one="ternary-search (1.0.0) unstable; urgency=medium

  * One.
  * Last.${sig}Sun, 20 Dec 2026 00:00:00 +0000
"
accepts "$h"$'  * One.\n  * Last.' "$one"
accepts "$h"$'  * One.\n  * Last.\n\n\n' "$one"
accepts "$h"$'  * One.\n\nternary-search 0.2 (2000-02-29)\n\n  * Two.\n\nternary-search 0.1 (2000-02-29)\n\n  * Three.\n\nternary-search 0.0.1 (1969-07-20)\n\n  * Four.\n' \
    "ternary-search (1.0.0) unstable; urgency=medium

  * One.${sig}Sun, 20 Dec 2026 00:00:00 +0000

ternary-search (0.2) unstable; urgency=medium

  * Two.${sig}Tue, 29 Feb 2000 00:00:00 +0000

ternary-search (0.1) unstable; urgency=medium

  * Three.${sig}Tue, 29 Feb 2000 00:00:00 +0000

ternary-search (0.0.1) unstable; urgency=medium

  * Four.${sig}Sun, 20 Jul 1969 00:00:00 +0000
"
accepts $'ternary-search 1.0.0 (1976-01-01)\n\n  * One.\n' \
    "ternary-search (1.0.0) unstable; urgency=medium

  * One.${sig}Thu, 01 Jan 1976 00:00:00 +0000
"

any_item='Expected an item (two spaces, "* " and its text), a line that continues it (four spaces and text), an empty line or a heading.'
heading='Expected a heading, "ternary-search version (YYYY-MM-DD)".'
not_allowed='Expected printable UTF-8 text, without tabs, control characters or a byte-order mark.'
refuses '' 'NEWS holds no entry'
refuses $'\n'"$h"$'  * One.\n' $'NEWS line 1 is not understood:\n  $\n'"$heading"
refuses $'other 1.0.0 (2026-12-20)\n\n  * One.\n' \
    $'NEWS line 1 is not understood:\n  other 1.0.0 (2026-12-20)$\n'"$heading"
refuses $'ternary-search 1.0.0 (2026-12-20)\n  * One.\n' \
    $'NEWS line 2 is not understood:\n    * One.$\nExpected an empty line after the heading.'
refuses "$h"$'    One.\n' \
    $'NEWS line 3 is not understood:\n      One.$\nExpected an item: two spaces, "* " and its text.'
refuses "$h"$'  * One.\n* Two.\n' \
    $'NEWS line 4 is not understood:\n  * Two.$\n'"$any_item"
refuses "$h"$'  * One.\n\n    Two.\n' \
    $'NEWS line 5 is not understood:\n      Two.$\n'"$any_item"
refuses "$h"$'ternary-search 0.9.0 (2026-11-01)\n\n  * One.\n' \
    'NEWS line 3: the entry above has no items'
refuses "$h" 'NEWS line 3: the entry above has no items'
refuses $'ternary-search 1.0.0 (2026-13-40)\n\n  * One.\n' \
    'NEWS line 1: "2026-13-40" is not a date'
refuses $'ternary-search 1.0.0 (2026-02-29)\n\n  * One.\n' \
    'NEWS line 1: "2026-02-29" is not a date'
refuses $'ternary-search v0.9_beta (2026-12-20)\n\n  * One.\n' \
    'NEWS line 1: "v0.9_beta" is not a valid Debian version: version number does not start with digit'
refuses "$h"$'  * One.\n\nternary-search 0.9_beta (2026-11-20)\n\n  * Two.\n' \
    'NEWS line 5: "0.9_beta" is not a valid Debian version: invalid character in version number'
refuses "$h"$'  * One.\n\nternary-search 1.0- (2026-11-20)\n\n  * Two.\n' \
    'NEWS line 5: "1.0-" is not a valid Debian version: revision number is empty'
refuses "$h"$'  * One.\n\nternary-search 99999999999999999999:0.1 (2026-01-01)\n\n  * Two.\n' \
    'NEWS line 5: "99999999999999999999:0.1" is not a valid Debian version: epoch in version is too big'
refuses $'ternary-search 0.9 (2026-12-20)\n\n  * One.\n' \
    "NEWS line 1: the newest version must be 1.0.0, the project's, not 0.9"
refuses "$h"$'  * One.\n\nternary-search 1.0.0~rc1 (2026-12-19)\n\n  * Two.\n\nternary-search 1.0.0 (2026-12-18)\n\n  * Three.\n' \
    'NEWS line 9: version 1.0.0 is there already, on line 1'
refuses "$h"$'  * One.\n\nternary-search 1.0.1 (2026-12-19)\n\n  * Two.\n' \
    'NEWS line 5: version 1.0.1 is not older than 1.0.0, on line 1 above it'
refuses "$h"$'  * One.\n\nternary-search 0.9 (2026-12-21)\n\n  * Two.\n' \
    'NEWS line 5: date 2026-12-21 is later than 2026-12-20, on line 1 above it'
refuses "$h"$'  * One.\n\nternary-search 0.9 (2026-12-20)\n\n  * Two.\n' \
    'NEWS line 5: date 2026-12-20 is that of the newest release, on line 1; the newest must be dated later than the one before it'
refuses $'ternary-search 1.0.0 (1975-12-31)\n\n  * One.\n' \
    'NEWS line 1: the newest release, of 1975-12-31, must be dated 1976 or later'
refuses "$h"$'  * One.  \n' \
    $'NEWS line 3 ends in white space:\n    * One.  $\nExpected no space at the end of a line.'
refuses $'ternary-search 1.0.0 (2026-12-20) \n\n  * One.\n' \
    $'NEWS line 1 ends in white space:\n  ternary-search 1.0.0 (2026-12-20) $\nExpected no space at the end of a line.'
# Each character that is not allowed, as sed's l shows it.
refuses "$h"$'  * One\tand a tab.\n' \
    $'NEWS line 3 holds a character that is not allowed:\n    * One\\tand a tab.$\n'"$not_allowed"
refuses $'ternary-search 1.0.0 (2026-12-20)\r\n\r\n  * One.\r\n' \
    $'NEWS line 1 holds a character that is not allowed:\n  ternary-search 1.0.0 (2026-12-20)\\r$\n'"$not_allowed"
for c in $'\xef\xbb\xbf' $'\xe9' $'\xc2\x85' $'\xc2\xa0' $'\xe2\x80\x8b' \
    $'\xe2\x80\xa8' $'\xe2\x80\xae' $'\xed\xa0\x80' $'\xc0\xaf' $'\x7f'; do
	shown=$(printf '%s' "$c" | od -An -to1 | tr -d ' \n' | sed 's/\([0-7]\{3\}\)/\\\1/g')
	refuses "$h  * A${c}b."$'\n' \
	    $'NEWS line 3 holds a character that is not allowed:\n    * A'"$shown"$'b.$\n'"$not_allowed"
done
exit $status
