#!/bin/sh
# changelog.sh NEWS PACKAGE VERSION MAINTAINER FROM - writes NEWS as a Debian changelog
# SPDX-License-Identifier: ISC
#
# NEWS is a list of entries, newest first: a heading "PACKAGE VERSION
# (YYYY-MM-DD)", an empty line, and items, each a line "  * text" that
# lines of four spaces and text may continue, with empty lines allowed
# between items.  The newest entry must be VERSION.  dpkg checks and
# orders the versions and date(1) the dates; the text must be printable
# UTF-8, with no tab, control or invisible character and no white space
# at the end of a line.  The changelog is signed by MAINTAINER, which
# FROM names the source of for the message when it is refused.
#
# The changelog goes to standard output; a refusal goes to standard error,
# with the line shown as sed's l command shows it, and the status is 1.
set -u
export LC_ALL=C
news=$1 package=$2 version=$3 maintainer=$4 from=$5
nl='
'

# One character of well-formed UTF-8, and those that must not stand in
# the text: C0 and C1 controls and the line and paragraph separators
# anywhere; in NEWS also the characters that show as nothing or as a
# plain space, the byte-order mark among them.
utf8='(?:[\x00-\x7f]|[\xc2-\xdf][\x80-\xbf]|\xe0[\xa0-\xbf][\x80-\xbf]|[\xe1-\xec\xee\xef][\x80-\xbf]{2}|\xed[\x80-\x9f][\x80-\xbf]|\xf0[\x90-\xbf][\x80-\xbf]{2}|[\xf1-\xf3][\x80-\xbf]{3}|\xf4[\x80-\x8f][\x80-\xbf]{2})'
controls='[\x00-\x1f\x7f]|\xc2[\x80-\x9f]|\xe2\x80[\xa8\xa9]'
invisible='\xc2[\xa0\xad]|\xcd\x8f|\xd8\x9c|\xe1\x9a\x80|\xe1\xa0\x8e|\xe2\x80[\x80-\x8f\xaa-\xaf]|\xe2\x81[\x9f-\xaf]|\xe3\x80\x80|\xef\xbb\xbf|\xef\xbf[\xb0-\xbb]|\xf3\xa0[\x80\x81][\x80-\xbf]'

case $maintainer in
*"$nl"*) bad_maintainer=yes ;;
*) bad_maintainer=$(printf '%s\n' "$maintainer" |
	grep -avP "^(?:(?!$controls)$utf8)*\$") ;;
esac
if [ -n "$bad_maintainer" ]; then
	printf '%s: the maintainer, from %s, holds a line break, another control character, a line separator or bytes that are not UTF-8\n' \
	    "$(basename "$0")" "$from" >&2
	exit 1
fi

# The numbers of the lines that hold what NEWS must not.
bad=" $(grep -navP "^(?:(?!$controls|$invisible)$utf8)*\$" "$news" |
    cut -d: -f1 | tr '\n' ' ')"

refuse() {
	printf 'NEWS line %s%s\n' "$n" "$1" >&2
	exit 1
}
# refuse_line WHAT EXPECTED: the line shown, and what was expected there.
refuse_line() {
	refuse " $1:$nl  $(sed -n -l 0 "${n}l" "$news")${nl}Expected $2."
}

n=0
state=first
out=
items=
versions=
empties=
continues=no
close_entry() {
	out="$out$package ($above_v) unstable; urgency=medium$nl$nl$items$nl$nl"
	out="$out -- $maintainer  $above_rfc$nl"
}
while IFS= read -r line || [ -n "$line" ]; do
	n=$((n + 1))
	case $bad in
	*" $n "*) refuse_line "holds a character that is not allowed" \
	    "printable UTF-8 text, without tabs, control characters or a byte-order mark" ;;
	esac
	case $line in
	*' ') refuse_line "ends in white space" "no space at the end of a line" ;;
	esac

	heading=no
	case $line in
	"$package "*)
		rest=${line#"$package "}
		v=${rest%% *}
		case ${rest#"$v"} in
		' ('[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]')')
			[ -n "$v" ] && heading=yes ;;
		esac
		;;
	esac

	if [ $heading = yes ]; then
		if [ $state = items ]; then
			close_entry
			out="$out$nl"
		elif [ $state != first ]; then
			refuse ": the entry above has no items"
		fi
		if ! why=$(dpkg --validate-version -- "$v" 2>&1); then
			refuse ": \"$v\" is not a valid Debian version: ${why#*bad syntax: }"
		fi
		d=${rest#"$v ("}
		d=${d%)}
		dates=$(date -u -d "$d" '+%F|%a, %d %b %Y 00:00:00 +0000' 2>/dev/null)
		if [ "${dates%%|*}" != "$d" ]; then
			refuse ": \"$d\" is not a date"
		fi
		day=$(echo "$d" | tr -d -)
		if [ $state = first ]; then
			if [ "$v" != "$version" ]; then
				refuse ": the newest version must be $version, the project's, not $v"
			fi
			# The package's files get this date, and Debian's
			# archive takes one from 1975 or before for the work
			# of a clock that was never set.
			if [ "$day" -lt 19760101 ]; then
				refuse ": the newest release, of $d, must be dated 1976 or later"
			fi
		else
			while read -r at seen; do
				if [ "$seen" = "$v" ]; then
					refuse ": version $v is there already, on line $at"
				fi
			done <<-EOF
				$versions
			EOF
			if ! dpkg --compare-versions "$v" lt "$above_v"; then
				refuse ": version $v is not older than $above_v, on line $above_n above it"
			fi
			if [ "$day" -gt "$above_day" ]; then
				refuse ": date $d is later than $above_d, on line $above_n above it"
			fi
			# Only a newer date tells a new release from a rebuild.
			if [ "$above_n" = "$newest_n" ] && [ "$day" = "$above_day" ]; then
				refuse ": date $d is that of the newest release, on line $above_n; the newest must be dated later than the one before it"
			fi
		fi
		[ $state = first ] && newest_n=$n
		versions="$versions$nl$n $v"
		above_v=$v above_n=$n above_d=$d above_day=$day above_rfc=${dates#*|}
		items=
		state=heading
	elif [ $state = heading ] && [ -z "$line" ]; then
		state=blank
	elif [ $state = blank ] || [ $state = items ] &&
	    case $line in '  * '[!\ ]*) true ;; *) false ;; esac; then
		if [ -n "$items" ]; then
			items="$items$nl$empties"
		fi
		items="$items$line"
		empties=
		continues=yes
		state=items
	elif [ $state = items ] && [ $continues = yes ] &&
	    case $line in '    '[!\ ]*) true ;; *) false ;; esac; then
		items="$items$nl$line"
	elif [ $state = items ] && [ -z "$line" ]; then
		empties="$empties$nl"
		continues=no
	else
		case $state in
		first) want="a heading, \"$package version (YYYY-MM-DD)\"" ;;
		heading) want="an empty line after the heading" ;;
		blank) want="an item: two spaces, \"* \" and its text" ;;
		items) want="an item (two spaces, \"* \" and its text), a line that continues it (four spaces and text), an empty line or a heading" ;;
		esac
		refuse_line "is not understood" "$want"
	fi
done <"$news"

n=$((n + 1))
case $state in
first) printf 'NEWS holds no entry\n' >&2; exit 1 ;;
items) close_entry ;;
*) refuse ": the entry above has no items" ;;
esac

# What dpkg makes of it, every warning taken as a refusal.
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%s' "$out" >"$tmp/changelog"
dpkg-parsechangelog -l "$tmp/changelog" --all >/dev/null 2>"$tmp/warnings"
if [ -s "$tmp/warnings" ]; then
	cat "$tmp/warnings" >&2
	exit 1
fi
printf '%s' "$out"
