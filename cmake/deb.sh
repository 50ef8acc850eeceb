#!/bin/sh
# deb.sh OUT CMAKE BUILD CONFIG SOURCE PACKAGE SUMMARY MULTIARCH NAME=DIR... - builds the Debian package
# SPDX-License-Identifier: ISC
#
# Installs the program component of the build tree BUILD, configuration
# CONFIG, with DESTDIR into a staging tree, and makes the package of it in
# the directory OUT with Debian's own tools.  SOURCE/NEWS, a Debian
# changelog, is the package's changelog as it stands; its newest entry
# gives the version, the maintainer and, unless SOURCE_DATE_EPOCH is set,
# the time of every file.  The first paragraph of SOURCE/README.md is the
# long description.  The package is for the architecture whose multiarch
# tuple is MULTIARCH, the compiler's target.  Each NAME=DIR is an install
# directory the build was configured with, which must lie below the prefix.
set -eu
out=$1 cmake=$2 build=$3 config=$4 source=$5 package=$6 summary=$7
multiarch=$8
shift 8
news=$source/NEWS
# shellcheck source=release.sh
. "$(dirname "$0")/release.sh"

need dpkg-dev dpkg-architecture dpkg-deb dpkg-gencontrol dpkg-parsechangelog \
    dpkg-shlibdeps
for dir; do
	case /${dir#*=}/ in
	//* | */../*)
		fail "${dir%%=*} is ${dir#*=}; the package installs below /usr," \
		    "so it must be a relative directory without .."
		;;
	esac
done
make_work

# With --all, dpkg-parsechangelog reads every entry and gives the newest
# entry's fields.
if ! dpkg-parsechangelog -l "$news" --all >"$work/fields" 2>"$work/warnings" ||
    [ -s "$work/warnings" ]; then
	cat "$work/warnings" >&2
	fail "$news must read as a Debian changelog without a warning"
fi
field() {
	sed -n "s/^$1: //p" "$work/fields"
}
version=$(field Version)
maintainer=$(field Maintainer)
# shellcheck disable=SC2016 # the two characters themselves
case $maintainer in
*'${'*) fail "NEWS is signed by \"$maintainer\", whose \${ dpkg-gencontrol would take for a variable" ;;
esac
# Before 1976 dpkg-deb takes a time for a clock never set, and lintian
# flags the package (189302400 is 1976-01-01).
if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
	epoch=$SOURCE_DATE_EPOCH from="SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"
else
	epoch=$(field Timestamp) from="the date of NEWS's newest entry"
fi
case $epoch in
'' | *[!0-9]* | 0* | ????????????*) epoch=0 ;;
esac
[ "$epoch" -ge 189302400 ] ||
    fail "$from is not a time from 1976 on, in whole seconds since 1970"
export SOURCE_DATE_EPOCH="$epoch"

[ -n "$multiarch" ] ||
    fail "the compiler names no multiarch target, so the package has no architecture"
if ! arch=$(dpkg-architecture -f -t "$multiarch" -qDEB_HOST_ARCH 2>"$work/err"); then
	cat "$work/err" >&2
	fail "dpkg knows no architecture for the compiler's target $multiarch"
fi
# Depends is worked out from the symbols of the target's own C library;
# dpkg-shlibdeps would otherwise take another architecture's that it finds.
dpkg-query -W -f '${Status}\n' "libc6:$arch" 2>/dev/null | grep -qx 'install ok installed' ||
    fail "the $arch package is made from the $arch C library, which is not" \
	"installed: dpkg --add-architecture $arch; apt-get update;" \
	"apt-get install libc6:$arch"

# The staged tree: the program and its page where the build installs
# them below /usr, the copyright and the changelog, with the modes
# dh_fixperms gives.
root=$work/debian/$package
DESTDIR=$root "$cmake" --install "$build" --config "$config" --prefix /usr \
    --component program --strip >/dev/null
outside=$(cd "$root" && find . ! -type d ! -path './usr/*' | sed 's/^\.//' |
    paste -sd ' ')
[ -z "$outside" ] ||
    fail "the build installs $outside outside /usr; configure it with install directories below the prefix"
[ -f "$root/usr/bin/$package" ] ||
    fail "the build installs no /usr/bin/$package; configure it with CMAKE_INSTALL_BINDIR=bin"
page=$root/usr/share/man/man1/$package.1.gz
[ -f "$page" ] ||
    fail "the build installs no ${page#"$root"}; configure it with CMAKE_INSTALL_MANDIR=share/man"
# The page is dated from NEWS's newest signature as written, in its own
# time zone, which is the date dpkg reads there too.
# shellcheck disable=SC2046 # the date's words
set -- $(field Date)
dated=$(gzip -dc "$page" | sed -n 's/^\.Dd //p')
[ "$dated" = "$(date -u -d "$2 $3 $4" '+%B %-d, %Y')" ] ||
    fail "the page is dated $dated, but NEWS's newest entry $(field Date); rebuild the page"

doc=$root/usr/share/doc/$package
mkdir -p "$doc"
head -n 1 "$source/LICENSE" | grep -q '^Copyright (c) .' ||
    fail "LICENSE must start with a line \"Copyright (c) ...\""
{
	echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
	echo "Upstream-Name: $package"
	echo
	echo "Files: *"
	head -n 1 "$source/LICENSE" | sed 's/^Copyright (c) /Copyright: /'
	echo "License: ISC"
	sed -e '1,2d' -e 's/^$/./' -e 's/^/ /' "$source/LICENSE"
} >"$doc/copyright"
gzip -9n <"$news" >"$doc/changelog.gz"
chmod -R go=rX,u+rw,a-s "$root"

# The README's first paragraph, after its title, without Markdown's
# backquotes.
description=$(awk 'NR > 2 && /^$/ { exit } NR > 2 { print " " $0 }' \
    "$source/README.md" | tr -d '`')
[ -n "$description" ] ||
    fail "README.md must have a paragraph after its title, the package's description"
cp "$news" "$work/debian/changelog"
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
mkdir "$root/DEBIAN"
# dpkg's tools work for the package's architecture, whatever
# DEB_HOST_ARCH the environment holds.  A warning of theirs is refused.
export DEB_HOST_ARCH="$arch"
if ! (cd "$work" && find "debian/$package" -type f -perm -u+x -exec \
    dpkg-shlibdeps {} + 2>"$work/err") || [ -s "$work/err" ]; then
	cat "$work/err" >&2
	fail "dpkg-shlibdeps cannot give the package's Depends"
fi
if ! (cd "$work" && dpkg-gencontrol "-p$package" "-Pdebian/$package" 2>"$work/err") ||
    [ -s "$work/err" ]; then
	cat "$work/err" >&2
	fail "dpkg-gencontrol cannot write the package's control file"
fi
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) \
    >"$root/DEBIAN/md5sums"
# dpkg-deb only lowers later times; earlier ones are raised here too.
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +

# Written under a temporary name beside the package, so that a failed or
# concurrent build never leaves a broken one under its name.
deb=${package}_${version#*:}_$arch.deb
partial=$(mktemp "$out/.$deb.XXXXXX")
chmod 644 "$partial"
dpkg-deb --root-owner-group -Zgzip -z9 --build "$root" "$partial" >/dev/null
mv -f "$partial" "$out/$deb"
partial=
