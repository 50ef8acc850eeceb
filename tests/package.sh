#!/bin/sh
# package.sh SKIP PROGRAM STRIP DEB-SCRIPT CMAKE BUILD CONFIG SOURCE PACKAGE SUMMARY MULTIARCH BINDIR MANDIR [EMULATOR...] - what the package ships
# SPDX-License-Identifier: ISC
#
# Builds the package of the build tree with DEB-SCRIPT from a source tree
# of fixtures (NEWS, README.md) and the real LICENSE, and checks what it
# ships: the build's PROGRAM, stripped by STRIP, which writes what PROGRAM
# writes when run through EMULATOR; the fields, files, modes, owners,
# times, md5sums, copyright, changelog and page; lintian's verdict.  Then
# the guards: install directories that would escape, the range of times,
# undefined control fields, an old package kept when a build fails, and a
# full disk.  BINDIR and MANDIR are the build's install directories, as
# NAME=DIR.
set -eu
# shellcheck source=refusals.sh
. "$(dirname "$0")/refusals.sh"
runner=deb me=deb.sh
[ -z "$1" ] || skip "$1"
for tool in dpkg-deb dpkg-parsechangelog dpkg-architecture dpkg-gencontrol; do
	command -v $tool >/dev/null 2>&1 || skip "no $tool here (Debian's dpkg-dev)"
done
program=$2 strip=$3 script=$4 cmake=$5 build=$6 config=$7 source=$8 package=$9
shift 9
summary=$1 multiarch=$2 bindir=$3 mandir=$4 build_bindir=$3 build_mandir=$4
shift 4
arch=$(dpkg-architecture -f -t "$multiarch" -qDEB_HOST_ARCH 2>/dev/null) ||
    skip "dpkg knows no architecture for $multiarch"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# What the tools below leave in TMPDIR (lintian's caches) goes with $work.
export TMPDIR="$work"
src=$work/src
mkdir "$src" "$work/out" "$work/bin"
# deb ENV...: runs the script under env ENV... into $out (or $work/out),
# from $src, $cmake and the install directories $bindir and $mandir; the
# status in $ran, what it left in $out in $built, the messages in
# $work/err, the package's path in $deb.
deb() {
	ran=0
	env "$@" sh "$script" "${out:-$work/out}" "$cmake" "$build" "$config" "$src" \
	    "$package" "$summary" "$multiarch" "$bindir" "$mandir" >/dev/null 2>"$work/err" || ran=$?
	built=$(find "${out:-$work/out}" -mindepth 1 | paste -sd ' ')
	deb=${out:-$work/out}/${package}_1.2.0_$arch.deb
}

# Without the target's C library the package is refused, naming it.
if ! dpkg-query -W -f '${Status}' "libc6:$arch" 2>/dev/null | grep -qx 'install ok installed'; then
	refuses "the $arch package is made from the $arch C library, which is not installed: dpkg --add-architecture $arch; apt-get update; apt-get install libc6:$arch"
	[ $status = 0 ] || exit 1
	skip "no libc6:$arch here, the C library the $arch package is made from; the package step refuses, naming it"
fi

cp "$source/LICENSE" "$src/"
# shellcheck disable=SC2016 # Markdown's backquotes
printf '# %s\n\nA `fixture` paragraph, which\nruns over two lines.\n\n## Build\n\nNot this.\n' \
    "$package" >"$src/README.md"
news() {
	printf '%s (1.2.0) unstable; urgency=medium\n\n  * The second release.\n\n -- %s\n\n' \
	    "$package" "$1"
	printf '%s (1.1.0) unstable; urgency=medium\n\n  * The first.\n\n -- %s\n' \
	    "$package" "Bo Other <bo@example.net>  Sun, 01 Nov 2026 09:00:00 +0000"
}
news "Ann Example <ann@example.org>  Tue, 01 Dec 2026 12:00:00 +0100" >"$src/NEWS"

# Every file at the time of NEWS's newest entry, or SOURCE_DATE_EPOCH's.
for case in "189302400:1976-01-01 00:00:00" "8589934591:2242-03-16 12:56:31" \
    ":2026-12-01 11:00:00"; do
	epoch=${case%%:*} when=${case#*:}
	deb -u SOURCE_DATE_EPOCH ${epoch:+SOURCE_DATE_EPOCH=$epoch}
	if [ "$ran" != 0 ] || [ "$built" != "$deb" ]; then
		failed "SOURCE_DATE_EPOCH=$epoch: status $ran, built $built: $(cat "$work/err")"
		continue
	fi
	times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | awk '{ print $4, $5 }' | sort -u)
	[ "$times" = "$when" ] || failed "SOURCE_DATE_EPOCH=$epoch gave the times $times, not $when"
	echo "ok: SOURCE_DATE_EPOCH=$epoch: every file at $when"
done
[ $status = 0 ] || exit 1
cp "$deb" "$work/plain.deb"
deb=$work/plain.deb

# The control file, as given and as dpkg-gencontrol counts the size.
fields=$(dpkg-deb -f "$deb" Package Version Architecture Maintainer Section Priority Description)
[ "$fields" = "Package: $package
Version: 1.2.0
Architecture: $arch
Maintainer: Ann Example <ann@example.org>
Section: utils
Priority: optional
Description: $summary
 A fixture paragraph, which
 runs over two lines." ] || failed "the fields are $fields"
case $(dpkg-deb -f "$deb" Depends) in
"libc6 (>= "[0-9]*")") ;;
*) failed "Depends: $(dpkg-deb -f "$deb" Depends)" ;;
esac
unpacked=$work/unpacked
mkdir -p "$unpacked/debian/$package"
dpkg-deb -R "$deb" "$unpacked/debian/$package"
rm "$unpacked/debian/$package/DEBIAN/"*
cp "$src/NEWS" "$unpacked/debian/changelog"
printf 'Source: %s\nMaintainer: x <x@example.org>\n\nPackage: %s\nArchitecture: any\nDescription: x\n x\n' \
    "$package" "$package" >"$unpacked/debian/control"
size=$(cd "$unpacked" && DEB_HOST_ARCH=$arch dpkg-gencontrol -O "-Pdebian/$package" | sed -n 's/^Installed-Size: //p')
[ "$(dpkg-deb -f "$deb" Installed-Size)" = "$size" ] ||
    failed "Installed-Size is $(dpkg-deb -f "$deb" Installed-Size), not dpkg-gencontrol's $size"
echo "ok: the control file"

# The files with their modes and owners, the archive's members, md5sums.
files=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $NF }' | grep -v '^drwxr-xr-x root/root \..*/$')
[ "$files" = "-rwxr-xr-x root/root ./usr/bin/$package
-rw-r--r-- root/root ./usr/share/doc/$package/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/$package/copyright
-rw-r--r-- root/root ./usr/share/man/man1/$package.1.gz" ] || failed "the package holds: $files"
members=$(ar tv "$deb" | awk '{ print $1, $2 }' | sort -u)
[ "$members" = "rw-r--r-- 0/0" ] || failed "the archive's members are $members, not all 0644 and root's"
root=$work/root
dpkg-deb -R "$deb" "$root"
listed=$(sed 's/^[0-9a-f]\{32\}  //' "$root/DEBIAN/md5sums")
[ "$listed" = "$(cd "$root" && find usr -type f | sort)" ] || failed "md5sums lists $listed"
(cd "$root" && md5sum -c --quiet DEBIAN/md5sums) || failed "md5sums does not match the files"
echo "ok: the files, modes, owners, members and md5sums"

# What it ships: the build's program, which writes what the build's writes.
"$strip" -o "$work/stripped" "$program"
cmp "$work/stripped" "$root/usr/bin/$package" || failed "the packaged program is not the build's, stripped"
for input in 0 5 19 abc; do
	printf '%s' "$input" | "$@" "$program" >"$work/want" 2>&1 || echo "status $?" >>"$work/want"
	printf '%s' "$input" | "$@" "$root/usr/bin/$package" >"$work/got" 2>&1 || echo "status $?" >>"$work/got"
	cmp -s "$work/want" "$work/got" || failed "on \"$input\" the packaged program writes: $(cat "$work/got")"
done
gzip -dc "$root/usr/share/doc/$package/changelog.gz" | cmp -s - "$src/NEWS" || failed "the changelog is not NEWS"
sed -n '/^License: ISC$/,$ { /^License: /d; s/^ //; s/^\.$//; p; }' \
    "$root/usr/share/doc/$package/copyright" | cmp -s - "$src/LICENSE" ||
    failed "the copyright file does not end with LICENSE whole"
# The page carries the date of the source's NEWS as dpkg reads it.
written=$(dpkg-parsechangelog -l "$source/NEWS" -S Date | sed 's/^[A-Za-z]*, //' | cut -d' ' -f1-3)
dated=$(gzip -dc "$root/usr/share/man/man1/$package.1.gz" | sed -n 's/^\.Dd //p')
[ "$dated" = "$(date -u -d "$written" '+%B %-d, %Y')" ] || failed "the page is dated $dated, NEWS $written"
[ $status != 0 ] || echo "ok: the program, changelog, copyright and page"
if command -v lintian >/dev/null 2>&1; then
	if verdict=$(lintian -I --fail-on error,warning "$deb" 2>&1); then
		echo "ok: lintian: $(echo "$verdict" | grep -v 'running with root privileges' || echo no tags)"
	else
		failed "lintian: $verdict"
	fi
else
	echo "no lintian here (Debian's lintian): the package is not judged"
fi

# Two builds at once into one directory leave one of the two, whole.
deb SOURCE_DATE_EPOCH=1800000000
cp "$deb" "$work/early.deb"
deb SOURCE_DATE_EPOCH=1900000000
cp "$deb" "$work/later.deb"
for round in $(seq 20); do
	for epoch in 1800000000 1900000000; do
		deb SOURCE_DATE_EPOCH=$epoch &
	done
	wait
	deb=$work/out/${package}_1.2.0_$arch.deb
	if ! cmp -s "$work/early.deb" "$deb" && ! cmp -s "$work/later.deb" "$deb"; then
		failed "round $round of two builds at once left neither package"
	fi
done
rm -f "$work/out/"*

# The guards.  Install directories outside the staging tree's /usr are
# refused before anything is installed: the install, here, marks that it
# ran.
# shellcheck disable=SC2016 # for the stand-in
printf '#!/bin/sh\n: >"${DESTDIR%%/.deb.*}/installed"\n' >"$work/marking-cmake"
chmod +x "$work/marking-cmake"
real_cmake=$cmake cmake=$work/marking-cmake
escape=$(printf '../%.0s' $(seq 30))${work#/}/escape
for dir in /usr/bin "$work/escape" bin/../../bin "$escape"; do
	for name in CMAKE_INSTALL_BINDIR CMAKE_INSTALL_MANDIR; do
		if [ $name = CMAKE_INSTALL_BINDIR ]; then bindir=$name=$dir; else mandir=$name=$dir; fi
		refuses "$name is $dir; the package installs below /usr, so it must be a relative directory without .."
		bindir=$build_bindir mandir=$build_mandir
	done
done
# shellcheck disable=SC2016 # for the stand-in
printf '#!/bin/sh\nmkdir -p "$DESTDIR/usr/sbin"\n: >"$DESTDIR/usr/sbin/ternary-search"\n' >"$work/sbin-cmake"
chmod +x "$work/sbin-cmake"
cmake=$work/sbin-cmake
refuses "the build installs no /usr/bin/$package; configure it with the install directories bin and share/man"
cmake=$real_cmake

for epoch in 0 -1 abc "" 189302399 1e9 " 200000000" 0200000000 8589934592 99999999999; do
	refuses "SOURCE_DATE_EPOCH=$epoch is not a time from 1976 to 2242 in seconds since 1970" \
	    SOURCE_DATE_EPOCH="$epoch"
done
news "Ann Example <ann@example.org>  Fri, 21 Nov 1975 12:00:00 +0000" >"$src/NEWS"
refuses "SOURCE_DATE_EPOCH=185803200 is not a time from 1976 to 2242 in seconds since 1970" \
    -u SOURCE_DATE_EPOCH
# shellcheck disable=SC2016 # the variable's name itself
news '${HOME} <ann@example.org>  Tue, 01 Dec 2026 12:00:00 +0100' >"$src/NEWS"
refuses "dpkg-gencontrol left a variable of the control file undefined"
grep -q 'HOME.*used, but is not defined' "$work/err" || failed "dpkg-gencontrol's warning is not shown"
news "Ann Example <ann@example.org>  Tue, 01 Dec 2026 12:00:00 +0100" >"$src/NEWS"
printf '#!/bin/sh\n' >"$work/bin/dpkg-shlibdeps"
chmod +x "$work/bin/dpkg-shlibdeps"
refuses "dpkg-gencontrol left a variable of the control file undefined" PATH="$work/bin:$PATH"
rm "$work/bin/dpkg-shlibdeps"

# A dpkg-deb that fails half-way, or is interrupted, leaves the old
# package as it was and nothing else.
cp "$work/plain.deb" "$deb"
cat >"$work/bin/dpkg-deb" <<'EOF2'
#!/bin/sh
for last; do :; done
echo "half a package" >"$last/half.deb"
[ "$(cat "$last/../../mode")" = fail ] || kill -TERM $PPID
exit 1
EOF2
chmod +x "$work/bin/dpkg-deb"
for mode in fail:1 kill:143; do
	echo "${mode%:*}" >"$work/mode"
	deb SOURCE_DATE_EPOCH=1900000000 PATH="$work/bin:$PATH"
	if [ "$ran" != "${mode#*:}" ] || [ "$built" != "$deb" ] || ! cmp -s "$work/plain.deb" "$deb"; then
		failed "a dpkg-deb that ends by ${mode%:*}: status $ran, left $built: $(cat "$work/err")"
	fi
done
rm "$work/bin/dpkg-deb" "$deb"
[ $status != 0 ] || echo "ok: a failed or interrupted dpkg-deb leaves the old package and nothing else"

# A full disk: TMPDIR there changes nothing; the package there is refused
# with the system's reason.
on_full=$(dirname "$0")/on_full.sh
mkdir "$work/full"
if sh "$on_full" "$work/full" true 2>/dev/null; then
	deb -u SOURCE_DATE_EPOCH TMPDIR="$work/full" sh "$on_full" "$work/full"
	cmp -s "$work/plain.deb" "$deb" || failed "with TMPDIR on a full disk: $(cat "$work/err")"
	out=$work/full
	deb SOURCE_DATE_EPOCH=1800000000 sh "$on_full" "$work/full"
	if [ "$ran" = 0 ] || ! grep -q 'No space left on device' "$work/err"; then
		failed "a package on a full disk: status $ran: $(cat "$work/err")"
	fi
	out=''
	[ $status != 0 ] || echo "ok: a full disk for TMPDIR changes nothing, and for the package is reported"
else
	echo "no tmpfs can be mounted here: the full disk is not tried"
fi
exit $status
