#!/bin/sh
# deb.sh OUT CMAKE BUILD CONFIG SOURCE PACKAGE SUMMARY MULTIARCH NAME=DIR... - the Debian package
# SPDX-License-Identifier: ISC
# SOURCE/NEWS is the changelog, whose newest entry gives the version, the maintainer and,
# without SOURCE_DATE_EPOCH, every file's time; NAME=DIR are the build's install directories.
set -eu
# The tools see the builder's PATH and SOURCE_DATE_EPOCH and nothing else of its environment.
if [ "${1-}" != --clean ]; then
	exec env -i PATH="$PATH" LC_ALL=C \
	    ${SOURCE_DATE_EPOCH+"SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH"} sh "$0" --clean "$@"
fi
out=$(cd "$2" && pwd) cmake=$3 build=$4 config=$5 source=$6 package=$7 summary=$8
multiarch=$9 news=$6/NEWS
shift 9
umask 022
fail() {
	echo "deb.sh: $*" >&2
	exit 1
}
# An install directory that is absolute or climbs would be written outside the staging tree.
for dir; do
	case /${dir#*=}/ in
	//* | */../*)
		fail "${dir%%=*} is ${dir#*=}; the package installs below /usr," \
		    "so it must be a relative directory without .."
		;;
	esac
done
arch=$(dpkg-architecture -f -t "$multiarch" -qDEB_HOST_ARCH)
# Without the target's own C library, dpkg-shlibdeps takes another architecture's symbols.
dpkg-query -W -f '${Status}' "libc6:$arch" 2>/dev/null | grep -qx 'install ok installed' ||
    fail "the $arch package is made from the $arch C library, which is not installed:" \
	"dpkg --add-architecture $arch; apt-get update; apt-get install libc6:$arch"
if [ -z "${SOURCE_DATE_EPOCH+set}" ]; then
	SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$news" -S Timestamp)
fi
# dpkg-deb writes a time in 11 octal digits, up to 8589934591 (in 2242), and lintian flags
# those before 1976 (189302400).
case $SOURCE_DATE_EPOCH in
'' | 0* | *[!0-9]* | ???????????*) epoch=0 ;;
*) epoch=$SOURCE_DATE_EPOCH ;;
esac
if [ "$epoch" -lt 189302400 ] || [ "$epoch" -gt 8589934591 ]; then
	fail "SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH is not a time from 1976 to 2242" \
	    "in seconds since 1970"
fi
export SOURCE_DATE_EPOCH

work=$(mktemp -d "$out/.deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
export TMPDIR="$work"
root=$work/debian/$package doc=$work/debian/$package/usr/share/doc/$package
DESTDIR=$root "$cmake" --install "$build" --config "$config" --prefix /usr \
    --component program --strip >/dev/null
for file in bin/$package share/man/man1/$package.1.gz; do
	[ -f "$root/usr/$file" ] || fail "the build installs no /usr/$file;" \
	    "configure it with the install directories bin and share/man"
done
mkdir -p "$doc" "$root/DEBIAN"
{
	echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
	printf 'Upstream-Name: %s\n\nFiles: *\n' "$package"
	sed -n '1s/^Copyright (c) /Copyright: /p' "$source/LICENSE"
	echo "License: ISC"
	sed -e 's/^$/./' -e 's/^/ /' "$source/LICENSE"
} >"$doc/copyright"
gzip -9n <"$news" >"$doc/changelog.gz"
chmod -R go=rX,u+rw,a-s "$root"
cp "$news" "$work/debian/changelog"
cat >"$work/debian/control" <<EOF
Source: $package
Section: utils
Priority: optional
Maintainer: $(dpkg-parsechangelog -l "$news" -S Maintainer)

Package: $package
Architecture: any
Depends: \${shlibs:Depends}
Description: $summary
$(awk 'NR > 2 && /^$/ { exit } NR > 2 { print " " $0 }' "$source/README.md" | tr -d '`')
EOF

cd "$work"
export DEB_HOST_ARCH="$arch"
dpkg-shlibdeps "debian/$package/usr/bin/$package"
# A variable left undefined, such as shlibs:Depends or one that NEWS's signature names, gives
# a wrong field, of which dpkg-gencontrol only warns.
dpkg-gencontrol "-p$package" "-P$root" 2>warnings || { cat warnings >&2; exit 1; }
cat warnings >&2
! grep -q 'used, but is not defined' warnings ||
    fail "dpkg-gencontrol left a variable of the control file undefined"
(cd "$root" && find usr -type f | sort | xargs md5sum) >"$root/DEBIAN/md5sums"
# dpkg-deb lowers later times to SOURCE_DATE_EPOCH, but not earlier ones.
find "$root" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
dpkg-deb --root-owner-group -Zgzip -z9 --build "$root" "$work" >/dev/null
mv -f "$work"/*.deb "$out/"
