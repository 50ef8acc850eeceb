#!/bin/sh
# package.sh SKIP DEB-SCRIPT CMAKE BUILD CONFIG SOURCE PACKAGE SUMMARY MULTIARCH BINDIR MANDIR - the package from its source alone, and its refusals
# SPDX-License-Identifier: ISC
#
# Builds the package of the build tree with DEB-SCRIPT from a source tree
# whose NEWS is a fixture, under an environment that names other people
# and another architecture, and checks what it takes from NEWS alone, what
# it holds and its times; that the builder's compressors, temporary
# directory, clock and a second build at once change nothing; then the
# settings and the failures it must refuse or survive.  BINDIR and MANDIR
# are the build's install directories, as NAME=DIR.
set -eu
# shellcheck source=refusals.sh
. "$(dirname "$0")/refusals.sh"
runner=deb me=deb.sh
[ -z "$1" ] || skip "$1"
shift
for tool in dpkg-deb dpkg-parsechangelog dpkg-architecture dpkg-gencontrol; do
	command -v $tool >/dev/null 2>&1 || skip "no $tool here (Debian's dpkg-dev)"
done
script=$1 cmake=$2 build=$3 config=$4 source=$5 package=$6 summary=$7
multiarch=$8 build_bindir=$9 build_mandir=${10}
arch=$(dpkg-architecture -f -t "$multiarch" -qDEB_HOST_ARCH 2>/dev/null) ||
    skip "dpkg knows no architecture for $multiarch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without the target's C library, the package is refused, naming it.
if ! dpkg-query -W -f '${Status}\n' "libc6:$arch" 2>/dev/null | grep -qx 'install ok installed'; then
	mkdir "$work/out"
	if sh "$script" "$work/out" "$cmake" "$build" "$config" "$source" "$package" "$summary" \
	    "$multiarch" "$build_bindir" "$build_mandir" >/dev/null 2>"$work/err" ||
	    ! grep -qF "apt-get install libc6:$arch" "$work/err" || [ -n "$(ls "$work/out")" ]; then
		echo "FAIL: without libc6:$arch: $(cat "$work/err")"
		exit 1
	fi
	skip "no libc6:$arch here, the C library the $arch package is made from; the package step refuses, naming it"
fi

# A source tree with two entries: the newer is Ann's, at 12:00 +0100 on
# the day of the real NEWS, which the build's page carries.
src=$work/src
mkdir "$src"
cp "$source/LICENSE" "$source/README.md" "$src/"
# shellcheck disable=SC2046 # the date's words
set -- $(dpkg-parsechangelog -l "$source/NEWS" -S Date)
day="$1 $2 $3 $4"
at_eleven="$(date -u -d "$2 $3 $4" +%F) 11:00:00"
fixture="ternary-search (1.2.0) unstable; urgency=medium

  * The second release.

 -- Ann Example <ann@example.org>  $day 12:00:00 +0100

ternary-search (1.1.0) unstable; urgency=medium

  * The first.

 -- Bo Other <bo@example.net>  Sun, 01 Nov 2026 09:00:00 +0000"

# deb NEWS-TEXT ENV...: runs the script on NEWS-TEXT (or on the fixture,
# when it is empty) under env ENV..., with no SOURCE_DATE_EPOCH unless
# ENV sets one, writing into $work/out, from the install directories
# $bindir and $mandir; the status in $ran, what it left in $work/out in
# $built, the messages in $work/err.
bindir=$build_bindir mandir=$build_mandir
deb() {
	printf '%s\n' "${1:-$fixture}" >"$src/NEWS"
	shift
	rm -rf "$work/out"
	mkdir "$work/out"
	ran=0
	(cd "$work" && env -u SOURCE_DATE_EPOCH "$@" sh "$script" "$work/out" "$cmake" \
	    "$build" "$config" "$src" "$package" "$summary" "$multiarch" "$bindir" "$mandir" \
	    >/dev/null 2>"$work/err") || ran=$?
	built=$(find "$work/out" -mindepth 1 | paste -sd ' ')
	deb=$work/out/${package}_1.2.0_$arch.deb
}
# kept NAME: keeps the package just built as $work/NAME.deb, or fails.
kept() {
	if [ "$ran" != 0 ] || [ "$built" != "$deb" ]; then
		failed "$1: status $ran, built $built: $(cat "$work/err")"
		return
	fi
	cp "$deb" "$work/$1.deb"
}

# Accepted: the name, version, maintainer, changelog and architecture
# from NEWS and the compiler alone, and every member at the given time.
other=s390x
[ "$arch" != s390x ] || other=arm64
for case in ":$at_eleven" "189302400:1976-01-01 00:00:00" \
    "4102444800:2100-01-01 00:00:00"; do
	epoch=${case%%:*} when=${case#*:}
	deb "" ${epoch:+SOURCE_DATE_EPOCH=$epoch} DEB_HOST_ARCH=$other \
	    DEBFULLNAME="Not Me" DEBEMAIL=not@me.example \
	    EMAIL="Nor Me <nor@me.example>" NAME=Nobody TZ=Asia/Tokyo
	if [ "$ran" != 0 ]; then
		failed "refused with SOURCE_DATE_EPOCH=$epoch: $(cat "$work/err")"
		continue
	fi
	[ "$built" = "$deb" ] || failed "built $built, not $deb"
	fields=$(dpkg-deb -f "$deb" Version Maintainer Architecture)
	[ "$fields" = "Version: 1.2.0
Maintainer: Ann Example <ann@example.org>
Architecture: $arch" ] || failed "the fields are $fields"
	dpkg-deb --fsys-tarfile "$deb" | tar -xOf - \
	    ./usr/share/doc/ternary-search/changelog.gz | gzip -d |
	    cmp -s - "$src/NEWS" || failed "the changelog is not NEWS"
	times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time |
	    awk '{ print $4, $5 }' | sort -u)
	[ "$times" = "$when" ] ||
	    failed "SOURCE_DATE_EPOCH=$epoch gave the times $times, not $when"
	echo "ok: built with SOURCE_DATE_EPOCH=$epoch, every file at $when"
done

# What it holds: the files with their modes and owners, Depends, the
# archive's members, and Installed-Size as dpkg-gencontrol counts the
# unpacked files, with the empty DEBIAN directory it finds at build time.
files=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $NF }' | grep -v '^drwxr-xr-x root/root \..*/$')
[ "$files" = "-rwxr-xr-x root/root ./usr/bin/ternary-search
-rw-r--r-- root/root ./usr/share/doc/ternary-search/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/ternary-search/copyright
-rw-r--r-- root/root ./usr/share/man/man1/ternary-search.1.gz" ] || failed "the package holds: $files"
depends=$(dpkg-deb -f "$deb" Depends)
case $depends in
"libc6 (>= "[0-9]*")") ;;
*) failed "Depends: $depends" ;;
esac
unpacked=$work/unpacked
mkdir -p "$unpacked/debian/$package/DEBIAN"
dpkg-deb -x "$deb" "$unpacked/debian/$package"
cp "$src/NEWS" "$unpacked/debian/changelog"
printf 'Source: %s\nMaintainer: x <x@example.org>\n\nPackage: %s\nArchitecture: any\nDescription: x\n x\n' \
    "$package" "$package" >"$unpacked/debian/control"
size=$(cd "$unpacked" && DEB_HOST_ARCH=$arch dpkg-gencontrol -O "-Pdebian/$package" | sed -n 's/^Installed-Size: //p')
[ "$(dpkg-deb -f "$deb" Installed-Size)" = "$size" ] ||
    failed "Installed-Size is $(dpkg-deb -f "$deb" Installed-Size), not dpkg-gencontrol's $size"
members=$(ar tv "$deb" | awk '{ print $1, $2 }' | sort -u)
[ "$members" = "rw-r--r-- 0/0" ] || failed "the archive's members are $members, not all 0644 and root's"
echo "ok: the files, modes, owners, Depends, Installed-Size and members"
if command -v lintian >/dev/null 2>&1; then
	if verdict=$(lintian --fail-on error,warning "$deb" 2>&1); then
		echo "ok: lintian: $(echo "$verdict" | grep -v 'running with root privileges' || echo no tags)"
	else
		failed "lintian: $verdict"
	fi
else
	echo "no lintian here (Debian's lintian): the package is not judged"
fi

# The same bytes whatever the builder's compressors, tar, temporary
# directory (relative, here) and clock (installed files older than NEWS).
deb "" SOURCE_DATE_EPOCH=1800000000
kept plain
# The stand-ins for cmake below find the real one and their marks here.
export REAL_CMAKE="$cmake" MARK="$work/installed"
cat >"$work/old-cmake" <<'EOF2'
#!/bin/sh
"$REAL_CMAKE" "$@"
find "$DESTDIR" -exec touch -h -d @1000000000 {} +
EOF2
chmod +x "$work/old-cmake"
mkdir "$work/relative"
for variation in GZIP=-1 GZIP=--rsyncable "TAR_OPTIONS=--format=posix --mtime=@0" \
    XZ_OPT=-0 POSIXLY_CORRECT=1 TMPDIR=relative; do
	deb "" SOURCE_DATE_EPOCH=1800000000 "$variation"
	kept varied
	cmp -s "$work/plain.deb" "$work/varied.deb" || failed "$variation changes the package"
done
real_cmake=$cmake cmake=$work/old-cmake
deb "" SOURCE_DATE_EPOCH=1800000000
cmake=$real_cmake
kept old
cmp -s "$work/plain.deb" "$work/old.deb" || failed "files installed before NEWS's date change the package"
[ $status != 0 ] || echo "ok: the same bytes under the builder's compressors, tar, TMPDIR and clock"

# Two builds at once into one directory leave one of the two, whole.
deb "" SOURCE_DATE_EPOCH=1900000000
kept later
round=0
while [ $round -lt 20 ]; do
	round=$((round + 1))
	for epoch in 1800000000 1900000000; do
		SOURCE_DATE_EPOCH=$epoch sh "$script" "$work/out" "$cmake" "$build" "$config" \
		    "$src" "$package" "$summary" "$multiarch" "$bindir" "$mandir" 2>>"$work/err" &
	done
	wait
	if ! cmp -s "$work/plain.deb" "$deb" && ! cmp -s "$work/later.deb" "$deb"; then
		failed "round $round of two builds at once left neither package"
		break
	fi
done
[ $status != 0 ] || echo "ok: two builds at once leave one of the two, 20 times"

for epoch in 0 -1 abc 189302399 1e9 " 200000000" 0200000000 \
    99999999999999999999; do
	refuses "SOURCE_DATE_EPOCH=$epoch is not a time from 1976 on, in whole seconds since 1970" \
	    "" SOURCE_DATE_EPOCH="$epoch"
done
entry() {
	printf 'ternary-search (1.2.0) unstable; urgency=medium\n\n  * An item.\n\n -- %s\n' "$1"
}
refuses "the date of NEWS's newest entry is not a time from 1976 on, in whole seconds since 1970" \
    "$(entry 'Ann Example <ann@example.org>  Mon, 01 Dec 1975 12:00:00 +0000')"
refuses "$src/NEWS must read as a Debian changelog without a warning" \
    "$(entry 'Ann Example <ann@example.org> Tue, 01 Dec 2026 12:00:00 +0100')"
grep -q 'badly formatted trailer line' "$work/err" ||
    failed "dpkg-parsechangelog's warning is not shown: $(cat "$work/err")"
# shellcheck disable=SC2016 # the variable's name itself
refuses "NEWS is signed by \"\${HOME} <ann@example.org>\", whose \${ dpkg-gencontrol would take for a variable" \
    "$(entry '${HOME} <ann@example.org>  Tue, 01 Dec 2026 12:00:00 +0100')"
page_date=$(gzip -dc "$build/doc/$package.1.gz" | sed -n 's/^\.Dd //p')
refuses "the page is dated $page_date, but NEWS's newest entry Sat, 01 Jan 2000 12:00:00 +0000; rebuild the page" \
    "$(entry 'Ann Example <ann@example.org>  Sat, 01 Jan 2000 12:00:00 +0000')"
refuses "cannot make a temporary directory" "" TMPDIR=/nonexistent
[ ! -e /debian ] || failed "/debian was written"

# Install directories outside the staging tree's /usr are refused before
# anything is installed: the install, here, only says that it ran.
cat >"$work/marking-cmake" <<'EOF2'
#!/bin/sh
: >"$MARK"
exit 1
EOF2
chmod +x "$work/marking-cmake"
real_cmake=$cmake cmake=$work/marking-cmake
escape=$(printf '../%.0s' $(seq 30))${work#/}/escape
for dir in "/usr/bin" "$work/escape" "bin/../../bin" "$escape"; do
	for name in CMAKE_INSTALL_BINDIR CMAKE_INSTALL_MANDIR; do
		bindir=$build_bindir mandir=$build_mandir
		if [ $name = CMAKE_INSTALL_BINDIR ]; then
			bindir=$name=$dir
		else
			mandir=$name=$dir
		fi
		refuses "$name is $dir; the package installs below /usr, so it must be a relative directory without .." ""
		[ ! -e "$work/installed" ] || failed "$name=$dir was installed before it was refused"
		rm -f "$work/installed"
	done
done
bindir=$build_bindir mandir=$build_mandir cmake=$real_cmake

# Without dpkg-dev, objdump or a working dpkg-shlibdeps, and with a
# dpkg-deb that fails half-way or is interrupted: no package under its
# name, no temporary file left, each failure named as it is.
bin=$work/bin
mkdir "$bin"
# farm EXCEPT...: $bin holds every command of /usr/bin and /bin but those.
farm() {
	rm -f "$bin"/*
	for f in /usr/bin/* /bin/*; do
		name=${f##*/}
		for except; do
			# shellcheck disable=SC2254 # each is a pattern
			case $name in
			$except) continue 2 ;;
			esac
		done
		[ -e "$bin/$name" ] || ln -s "$f" "$bin/"
	done
}
farm dpkg-deb
refuses "dpkg-deb is missing; deb.sh needs Debian's dpkg-dev" "" PATH="$bin"
farm objdump '*-objdump'
refuses "dpkg-shlibdeps cannot give the package's Depends" "" PATH="$bin"
if grep -q 'libc6' "$work/err" || ! grep -q '^dpkg-shlibdeps: ' "$work/err"; then
	failed "without objdump, dpkg-shlibdeps's own message is not what is shown: $(cat "$work/err")"
fi
farm dpkg-shlibdeps
printf '#!/bin/sh\necho "dpkg-shlibdeps: warning: planted" >&2\n' >"$bin/dpkg-shlibdeps"
chmod +x "$bin/dpkg-shlibdeps"
refuses "dpkg-shlibdeps cannot give the package's Depends" "" PATH="$bin"
printf '#!/bin/sh\n' >"$bin/dpkg-shlibdeps"
refuses "dpkg-gencontrol cannot write the package's control file" "" PATH="$bin"
grep -q 'shlibs:Depends' "$work/err" ||
    failed "dpkg-gencontrol's warning is not shown: $(cat "$work/err")"

farm dpkg-deb
cat >"$bin/dpkg-deb" <<'EOF2'
#!/bin/sh
for last; do :; done
echo "half a package" >"$last"
: >"$RAN_MARK"
[ -z "${KILL_PARENT:-}" ] || kill -TERM $PPID
exit 1
EOF2
chmod +x "$bin/dpkg-deb"
mkdir "$work/tmp"
deb "" PATH="$bin" TMPDIR="$work/tmp" RAN_MARK="$work/failed-ran"
[ -e "$work/failed-ran" ] || failed "the failing dpkg-deb was not reached: $(cat "$work/err")"
[ "$ran" = 1 ] || failed "a failed dpkg-deb gave status $ran"
[ -z "$built" ] || failed "a failed dpkg-deb left $built"
deb "" PATH="$bin" TMPDIR="$work/tmp" RAN_MARK="$work/killed-ran" KILL_PARENT=1
[ -e "$work/killed-ran" ] || failed "the interrupted dpkg-deb was not reached: $(cat "$work/err")"
[ "$ran" = 143 ] || failed "SIGTERM gave status $ran"
[ -z "$built" ] || failed "SIGTERM left $built"
[ -z "$(ls -A "$work/tmp")" ] || failed "SIGTERM left $(ls -A "$work/tmp")"
[ $status != 0 ] || echo "ok: a failed or interrupted dpkg-deb leaves nothing behind"
exit $status
