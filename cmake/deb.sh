#!/bin/sh
# deb.sh OUT CMAKE STRIP BUILD CONFIG SOURCE PACKAGE SUMMARY MULTIARCH NAME=DIR... - the .deb
# SPDX-License-Identifier: ISC
# SOURCE/NEWS is the changelog, whose newest entry gives the version, the maintainer and,
# without SOURCE_DATE_EPOCH, every file's time; NAME=DIR are the build's install directories.
set -eu
# shellcheck source=release.sh
. "$(dirname "$0")/release.sh"
[ "${1-}" = --clean ] || start_clean "$@"
out=$(cd "$2" && pwd) cmake=$3 strip=$4 build=$5 config=$6 source=$7 package=$8
summary=$9 news=$7/NEWS
shift 9
multiarch=$1
shift
for tool in dpkg-architecture dpkg-parsechangelog dpkg-shlibdeps dpkg-gencontrol; do
	command -v $tool >/dev/null || refuse "$tool is needed: apt-get install dpkg-dev"
done
command -v readelf >/dev/null || refuse "readelf is needed: apt-get install binutils"
# An install directory that climbs, or is absolute outside /usr, would be written outside the
# staging tree.
for dir; do
	case /${dir#*=}/ in
	*/../*) ;;
	//usr/* | /[!/]*) continue ;;
	esac
	refuse "${dir%%=*} is ${dir#*=}; the package installs below /usr," \
	    "so it must be a directory below /usr or a relative one, without .."
done
arch=$(dpkg-architecture -f -t "$multiarch" -qDEB_HOST_ARCH)
# Without the target's own C library, dpkg-shlibdeps takes another architecture's symbols.
# shellcheck disable=SC2310 # the answer is its status
installed "libc6:$arch" ||
    refuse "the $arch package is made from the $arch C library, which is not installed:" \
	"dpkg --add-architecture $arch; apt-get update; apt-get install libc6:$arch"
# The newest entry's signature: dpkg-parsechangelog only warns of a date it cannot read, and
# a name with a comma reads as two maintainers.
signed=$(grep -n -m 1 '^ -- ' "$news" || :)
fields=$(dpkg-parsechangelog -l "$news")
field() { printf '%s\n' "$fields" | sed -n "s/^$1: //p"; }
maintainer=$(field Maintainer)
printf '%s\n' "$maintainer" | grep -Eqx '[^,<>]+ <[^ <>@]+@[^ <>@]+>' ||
    refuse "NEWS:${signed%%:*}: the signature \"$maintainer\" is not one name and one" \
	"address: write \" -- Ann Example <ann@example.org>  Mon, 21 Dec 2026 12:00:00 +0000\""
# dpkg reads a day past the month's end (31 Feb, 00 Jan) as another; date refuses it.
timestamp=$(field Timestamp) date=$(field Date)
write_date="write it as date -R does, as in \"Mon, 21 Dec 2026 12:00:00 +0000\""
[ -n "$timestamp" ] || refuse "NEWS:${signed%%:*}: dpkg cannot read the date \"$date\": $write_date"
[ "$(date -d "$date" +%s 2>/dev/null)" = "$timestamp" ] ||
    refuse "NEWS:${signed%%:*}: the date \"$date\" is no day of the calendar," \
	"which dpkg reads as $(date -u -R -d "@$timestamp"): $write_date"
# The day of the week, which date and dpkg take as written and lintian checks, is that of
# the time in the date's own zone.
zone=${date##* }
case $zone in
[+-][0-2][0-9][0-5][0-9]) ;;
*) refuse "NEWS:${signed%%:*}: the date \"$date\" does not end in a zone +hhmm: $write_date" ;;
esac
# Its hours and minutes, from 1hh and 1mm, which no leading 0 makes octal.
hours=${zone#?} minutes=${zone#???}
offset=$(((${zone%????}1) * ((1${hours%??} - 100) * 3600 + (1$minutes - 100) * 60)))
# A date without a weekday, which dpkg reads without a warning, has none to be wrong.
local_time=$((timestamp + offset))
day=$(date -u -d "@$local_time" +%a) weekday=$(date -u -d "@$local_time" +%A)
case $date in
"$day, "* | [0-9]*) ;;
*) refuse "NEWS:${signed%%:*}: the date \"$date\" is a $weekday: $write_date" ;;
esac
# packaged TIME: TIME, in seconds since 1970, is one that dpkg-deb writes, in 11 octal digits,
# up to 8589934591 (in 2242), and that lintian takes, from 189302400 (in 1976).
packaged() { [ "$1" -ge 189302400 ] && [ "$1" -le 8589934591 ]; }
# shellcheck disable=SC2310 # the answer is its status
if [ -z "${SOURCE_DATE_EPOCH+set}" ]; then
	packaged "$timestamp" ||
	    refuse "NEWS:${signed%%:*}: the date \"$date\" is not from 1976 to 2242"
	SOURCE_DATE_EPOCH=$timestamp
fi
case $SOURCE_DATE_EPOCH in
'' | 0* | *[!0-9]* | ???????????*) epoch=0 ;;
*) epoch=$SOURCE_DATE_EPOCH ;;
esac
# shellcheck disable=SC2310 # the answer is its status
packaged "$epoch" || refuse "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH is not a time from 1976 to" \
    "2242 in seconds since 1970"
export SOURCE_DATE_EPOCH
# The holder is the copyright line's years and name; LICENSE may have CRLF line ends.
license=$(tr -d '\r' <"$source/LICENSE")
holder=$(printf '%s\n' "$license" |
    sed -n 's/^Copyright \(([cC]) \|© \)\{0,1\}\([0-9][-0-9, ]* [^ ]\)/\2/p' | head -n 1)
[ -n "$holder" ] ||
    refuse "LICENSE has no line \"Copyright (c) YEAR NAME\", which the copyright file names"
# README.md's title, then its first paragraph, which is the package's description: lintian
# takes description lines of up to 80 characters, the first of them a space.
description=$(awk '
	function refuse(why) { print NR ": " why; failed = 1; exit 1 }
	NR == 1 && !/^# [^ ]/ { refuse("the title is not one line \"# NAME\"") }
	NR == 2 && !/^$/ { refuse("the line after the title is not empty") }
	NR > 2 && /^[ \t]*$/ { if (NR == 3) refuse("the first paragraph is empty"); exit }
	NR > 2 && /\t/ { refuse("the line holds a tab, which a description cannot") }
	NR > 2 { gsub(/`/, ""); chars = $0; gsub(/[\200-\277]/, "", chars)
	    if (length(chars) > 79) refuse("the line is " length(chars) " characters long")
	    print " " $0 }
	END { if (!failed && NR < 3) { print NR + 1 ": there is no first paragraph"; exit 1 } }
	' "$source/README.md") ||
    refuse "README.md:$(printf '%s\n' "$description" | tail -n 1); its first paragraph is the" \
	"package's description: write the title \"# NAME\" on line 1, an empty line, then the" \
	"paragraph, in lines of at most 79 characters and no tabs"

work_in "$out"
root=$work/debian/$package doc=$work/debian/$package/usr/share/doc/$package
# Each step is named for debhelper's that does it, in dh's order.  dh_auto_install:
# The install script itself, which CMake 4 runs from a path that is not UTF-8, where its
# --install does not.
DESTDIR=$root "$cmake" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_COMPONENT=program \
    -DCMAKE_INSTALL_CONFIG_NAME="$config" -P "$build/cmake_install.cmake" >/dev/null
for file in bin/$package share/man/man1/$package.1.gz; do
	[ -f "$root/usr/$file" ] || refuse "the build installs no /usr/$file;" \
	    "configure it with the install directories bin and share/man"
done
# dh_installdocs (the copyright, in Debian's form) and dh_installchangelogs:
mkdir -p "$doc" "$root/DEBIAN"
{
	echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
	printf 'Upstream-Name: %s\n\nFiles: *\n' "$package"
	printf 'Copyright: %s\n' "$holder"
	echo "License: ISC"
	printf '%s\n' "$license" | sed -e 's/^$/./' -e 's/^/ /'
} >"$doc/copyright"
gzip -9n <"$news" >"$doc/changelog.gz"
# dh_fixperms, then dh_strip, as Debian strips a program:
chmod -R go=rX,u+rw,a-s "$root"
debian_strip "$strip" "$root/usr/bin/$package"
# No package of a program without Debian's default hardening, which a probe misread at
# configure (on a disk full for a moment, say) would leave out.
missing=$(unhardened "$root/usr/bin/$package")
[ -z "$missing" ] || refuse "the program lacks Debian's default hardening:" \
    "$(printf '%s\n' "$missing" | paste -sd ';' | sed 's/;/; /g')"
cp "$news" "$work/debian/changelog"
# dpkg-gencontrol substitutes its variables, ${Arch} and the like, in every field: each $ of
# the sources' own text is written as its escape, ${}, which it turns back into $.
escape() { printf '%s\n' "$1" | sed 's/\$/${}/g'; }
maintainer=$(escape "$maintainer") summary=$(escape "$summary") description=$(escape "$description")
cat >"$work/debian/control" <<EOF
Source: $package
Section: utils
Priority: optional
Maintainer: $maintainer

Package: $package
Architecture: any
Depends: \${shlibs:Depends}
Description: $summary
$description
EOF

cd "$work"
export DEB_HOST_ARCH="$arch"
# dh_shlibdeps:
dpkg-shlibdeps "debian/$package/usr/bin/$package"
# dh_gencontrol: a variable left undefined, such as shlibs:Depends or one that NEWS's
# signature names, gives a wrong field, of which dpkg-gencontrol only warns.
dpkg-gencontrol "-p$package" "-P$root" 2>warnings || { cat warnings >&2; exit 1; }
cat warnings >&2
! grep -q 'used, but is not defined' warnings ||
    refuse "dpkg-gencontrol left a variable of the control file undefined"
# dh_md5sums:
(cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
# dh_builddeb: dpkg-deb lowers later times to SOURCE_DATE_EPOCH, but not earlier ones.
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zgzip -z9 --build "$root" "$work" >/dev/null
mv -f "$work"/*.deb "$out/"
