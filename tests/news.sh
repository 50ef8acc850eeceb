#!/bin/sh
# news.sh CMAKE NEWS-CMAKE - how configure reads NEWS: UTF-8, signatures, line ends
# SPDX-License-Identifier: ISC
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 2 "CMAKE NEWS-CMAKE" "$@"
cmake=$1 script=$2
fixture "$script"

# reads WANTED NEWS-TEXT: configure's reading of NEWS-TEXT, or its refusal,
# holds WANTED.
reads() {
	printf '%s\n' "$2" >"$work/NEWS"
	got=$("$cmake" -Dnews="$work/NEWS" -P "$script" 2>&1 | tr -s " \n" "  ") || :
	case $got in
	*"$1"*) echo "ok: $1" ;;
	*) failed "wanted \"$1\", got: $got" ;;
	esac
}
head='ternary-search (1.2.0) unstable; urgency=medium'
sign=' -- Jörg Séed <jorg@example.org>  Sun, 20 Dec 2026 00:00:00 +0000'
reads "ternary-search 1.2.0 December 20, 2026" "$head

  * An item.

$sign"
# Only a line that starts with " -- " signs; the newer entry's comes first.
reads "ternary-search 1.2.0 February 29, 2028" "$head

  * Ein Eintrag für Jörg -- Old Name <old@example.org>  Mon, 01 Jan 2024 00:00:00 +0000

 -- Ann Example <ann@example.org>  Tue, 29 Feb 2028 12:00:00 +0100

ternary-search (1.1.0) unstable; urgency=medium

  * The first.

 -- Bo Other <bo@example.net>  Sun, 01 Nov 2026 09:00:00 +0000"
# Signatures as dpkg reads them without a warning: trailing blanks, a
# one-digit hour, no weekday; CRLF line ends.
cr=$(printf '\r')
for trailer in "Tue, 01 Dec 2026 12:00:00 +0100  " "Tue, 1 Dec 2026 9:00:00 +0100" \
    "01 Dec 2026 12:00:00 +0100" "Tue, 01 Dec 2026 12:00:00 +0100$cr"; do
	text="$head$cr

  * An item.

 -- Ann Example <ann@example.org>  $trailer"
	reads "ternary-search 1.2.0 December 1, 2026" "$text"
	if command -v dpkg-parsechangelog >/dev/null 2>&1; then
		printf '%s\n' "$text" >"$work/NEWS"
		warned=$(dpkg-parsechangelog -l "$work/NEWS" -S Date 2>&1 >/dev/null)
		[ -z "$warned" ] || failed "dpkg warns of \"$trailer\": $warned"
	fi
done
rc='ternary-search (1.2.0-1~rc) unstable; urgency=medium'
reads "with a version of numbers and dots, not \"$rc\"" "$rc

  * An item.

$sign"
reads "NEWS's first entry must end with a line" "$head

  * An item.

 -- Ann Example <ann@example.org>  2026-12-01"
