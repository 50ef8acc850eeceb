#!/bin/sh
# package.sh PROGRAM DEB-SCRIPT CMAKE STRIP BUILD CONFIG SOURCE PACKAGE SUMMARY MULTIARCH
# BINDIR MANDIR SOURCE CMAKE GENERATOR MAKE [EMULATOR...] - the package
# SPDX-License-Identifier: ISC
#
# Builds packages of the build tree with DEB-SCRIPT, from a source tree of
# fixtures (NEWS, README.md, LICENSE) or from SOURCE itself, and checks one
# part of them:
#   contents  everything the package holds, stated whole: the ar members,
#             the control members and every field, every path with its
#             mode, owner and type, the build's PROGRAM stripped by STRIP,
#             which writes what PROGRAM writes when run through EMULATOR,
#             with no library search path of its own, the page,
#             changelog, copyright, md5sums and times;
#   lint      lintian's verdict on the fixture package and on the package
#             of SOURCE's own README.md, NEWS and LICENSE;
#   rounds    two builds at once into one directory;
#   guards    the refusals: install directories that would escape, times,
#             README.md, NEWS and LICENSE that would give a wrong field,
#             undefined control fields, a missing tool, and an old package
#             kept when a build fails;
#   full      a full disk;
#   afresh    SOURCE's package as the package preset builds it, in a tree
#             of the GENERATOR's with MAKE: the same bytes whatever the
#             builder's environment holds.
# BINDIR and MANDIR are the build's install directories, as NAME=DIR.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
runner=deb tested=deb.sh
for tool in dpkg-deb dpkg-parsechangelog dpkg-architecture dpkg-gencontrol dpkg-shlibdeps; do
	needs $tool dpkg-dev
done
arguments 16 "PROGRAM DEB-SCRIPT CMAKE STRIP BUILD CONFIG SOURCE PACKAGE SUMMARY MULTIARCH BINDIR
    MANDIR SOURCE CMAKE GENERATOR MAKE [EMULATOR...]" "$@"
program=$1 script=$2 cmake=$3 strip=$4 build=$5 config=$6 source=$7 package=$8 summary=$9
fixture "$program"
fixture "$script"
shift 9
multiarch=$1 bindir=$2 mandir=$3 build_bindir=$2 build_mandir=$3 generator=$6 make=$7
shift 7
arch=$(dpkg-architecture -f -t "$multiarch" -qDEB_HOST_ARCH 2>/dev/null) ||
    skip "dpkg knows no architecture for $multiarch"
src=$work/src out=$work/out version=1.2.0
mkdir "$src" "$out" "$work/bin"
# deb ENV...: runs the script under env ENV... into $out, from $src, $cmake,
# $strip and the install directories $bindir and $mandir, by run_tested;
# the package's path in $deb.  The fixtures' version is $version.
deb() {
	run_tested env "$@" sh "$script" "$out" "$cmake" "$strip" "$build" "$config" "$src" \
	    "$package" "$summary" "$multiarch" "$bindir" "$mandir"
	deb=$out/${package}_${version}_$arch.deb
}

# readme END: the fixture README.md, its first paragraph ended by the line END.
readme() {
	# shellcheck disable=SC2016 # Markdown's backquotes
	printf '# %s\n\nA `fixture` paragraph, which\nruns over two lines.\n%s\nNot this.\n' \
	    "$package" "$1" >"$src/README.md"
}
readme ''
news() {
	printf '%s (%s) unstable; urgency=medium\n\n  * The second release.\n\n -- %s\n\n' \
	    "$package" "$version" "$1"
	printf '%s (1.1.0) unstable; urgency=medium\n\n  * The first.\n\n -- %s\n' \
	    "$package" "Bo Other <bo@example.net>  Sun, 01 Nov 2026 09:00:00 +0000"
}
signature="Ann Example <ann@example.org>  Tue, 01 Dec 2026 12:00:00 +0100"
news "$signature" >"$src/NEWS"
# The common licence template, whose copyright line is not the first.
printf 'ISC License\n\nCopyright (c) 2026 Ann Example\n\nPermission is granted.\n' >"$src/LICENSE"

# Without the target's C library the package is refused, naming it.
deb
if [ "$ran" != 0 ] && grep -q 'C library, which is not installed' "$work/err"; then
	why="deb.sh: the $arch package is made from the $arch C library, which is not installed:"
	refused "$why dpkg --add-architecture $arch; apt-get update; apt-get install libc6:$arch"
	[ $status = 0 ] || end_check
	skip "no libc6:$arch here, the C library the $arch package is made from;" \
	    "the package step refuses, naming it"
fi
rm -f "$out/"*

case $part in
contents)
	# Every file at the time of NEWS's newest entry, or SOURCE_DATE_EPOCH's.
	for case in "189302400:1976-01-01 00:00:00" "8589934591:2242-03-16 12:56:31" \
	    ":2026-12-01 11:00:00"; do
		epoch=${case%%:*} when=${case#*:}
		deb -u SOURCE_DATE_EPOCH ${epoch:+SOURCE_DATE_EPOCH=$epoch}
		if [ "$ran" != 0 ] || [ "$built" != "$deb" ]; then
			failed "SOURCE_DATE_EPOCH=$epoch: status $ran, built $built:" \
			    "$(cat "$work/err")"
			continue
		fi
		times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time |
		    awk '{ print $4, $5 }' | sort -u)
		[ "$times" = "$when" ] ||
		    failed "SOURCE_DATE_EPOCH=$epoch gave the times $times, not $when"
		echo "ok: SOURCE_DATE_EPOCH=$epoch: every file at $when"
	done
	[ $status = 0 ] || end_check
	cp "$deb" "$work/plain.deb"
	deb=$work/plain.deb
	root=$work/root
	dpkg-deb -R "$deb" "$root"

	# The archive's members, and the control archive's: nothing but these, at NEWS's time
	# too, the last case's, which ar gives to the minute.
	members=$(TZ=UTC ar tv "$deb" | awk '{ print $1, $2, $4, $5, $6, $7, $NF }')
	[ "$members" = "rw-r--r-- 0/0 Dec 1 11:00 2026 debian-binary
rw-r--r-- 0/0 Dec 1 11:00 2026 control.tar.gz
rw-r--r-- 0/0 Dec 1 11:00 2026 data.tar.gz" ] || failed "the archive's members are: $members"
	control=$(dpkg-deb --ctrl-tarfile "$deb" | TZ=UTC tar -tv --full-time |
	    awk '{ print $1, $2, $4, $5, $NF }' | sort -k 5)
	[ "$control" = "drwxr-xr-x root/root $when ./
-rw-r--r-- root/root $when ./control
-rw-r--r-- root/root $when ./md5sums" ] || failed "the control archive holds: $control"

	# Every field, Depends as dpkg-shlibdeps finds it for the packaged
	# program, Installed-Size as dpkg-gencontrol counts the files.
	unpacked=$work/unpacked
	mkdir -p "$unpacked/debian"
	dpkg-deb -x "$deb" "$unpacked/debian/$package"
	mkdir "$unpacked/debian/$package/DEBIAN"
	cp "$src/NEWS" "$unpacked/debian/changelog"
	printf 'Source: %s\nMaintainer: x <x@example.org>\n\nPackage: %s\n' "$package" "$package" \
	    >"$unpacked/debian/control"
	printf 'Architecture: any\nDescription: x\n x\n' >>"$unpacked/debian/control"
	size=$(cd "$unpacked" && DEB_HOST_ARCH=$arch dpkg-gencontrol -O "-Pdebian/$package" |
	    sed -n 's/^Installed-Size: //p')
	depends=$(cd "$unpacked" &&
	    DEB_HOST_ARCH=$arch dpkg-shlibdeps -O "debian/$package/usr/bin/$package" |
	    sed -n 's/^shlibs:Depends=//p')
	case $depends in
	"libc6 (>= "[0-9]*")") ;;
	*) failed "dpkg-shlibdeps finds the packaged program needs: $depends" ;;
	esac
	fields=$(dpkg-deb -f "$deb")
	[ "$fields" = "Package: $package
Version: $version
Architecture: $arch
Maintainer: Ann Example <ann@example.org>
Installed-Size: $size
Depends: $depends
Section: utils
Priority: optional
Description: $summary
 A fixture paragraph, which
 runs over two lines." ] || failed "the fields are:
$fields"
	[ $status != 0 ] || echo "ok: the archive, the control archive and every field"

	# Every path, with its type, mode and owner; then md5sums.
	paths=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $NF }' | sort -k 3)
	[ "$paths" = "drwxr-xr-x root/root ./
drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/$package
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/$package/
-rw-r--r-- root/root ./usr/share/doc/$package/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/$package/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/$package.1.gz" ] || failed "the package holds:
$paths"
	listed=$(sed 's/^[0-9a-f]\{32\}  //' "$root/DEBIAN/md5sums")
	[ "$listed" = "$(cd "$root" && find usr -type f | sort)" ] || failed "md5sums lists $listed"
	(cd "$root" && md5sum -c --quiet DEBIAN/md5sums) ||
	    failed "md5sums does not match the files"
	[ $status != 0 ] || echo "ok: every path, its type, mode and owner, and md5sums"

	# What it ships: the build's program, stripped as Debian strips one,
	# which writes what the build's writes; the build's page; NEWS; the
	# copyright in Debian's form, with the licence whole.
	debian_strip "$strip" -o "$work/stripped" "$program"
	cmp "$work/stripped" "$root/usr/bin/$package" ||
	    failed "the packaged program is not the build's, stripped"
	! readelf -S -W "$root/usr/bin/$package" | grep -q ' \.comment ' ||
	    failed "the packaged program keeps the compiler's .comment section"
	# A search path of the builder's (LD_RUN_PATH, say) would come before the system's.
	paths=$(readelf -d "$root/usr/bin/$package" | grep -E '\((RPATH|RUNPATH)\)' || :)
	[ -z "$paths" ] || failed "the packaged program searches for its libraries in: $paths"
	for input in 0 5 19 abc; do
		printf '%s' "$input" | "$@" "$program" >"$work/want" 2>&1 ||
		    echo "status $?" >>"$work/want"
		printf '%s' "$input" | "$@" "$root/usr/bin/$package" >"$work/got" 2>&1 ||
		    echo "status $?" >>"$work/got"
		cmp -s "$work/want" "$work/got" ||
		    failed "on \"$input\" the packaged program writes: $(cat "$work/got")"
	done
	cmp -s "$root/usr/share/man/man1/$package.1.gz" "$build/doc/$package.1.gz" ||
	    failed "the page is not the build's $build/doc/$package.1.gz"
	gzip -dc "$root/usr/share/doc/$package/changelog.gz" | cmp -s - "$src/NEWS" ||
	    failed "the changelog is not NEWS"
	cat >"$work/copyright" <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: $package

Files: *
Copyright: 2026 Ann Example
License: ISC
 ISC License
 .
 Copyright (c) 2026 Ann Example
 .
 Permission is granted.
EOF
	cmp -s "$work/copyright" "$root/usr/share/doc/$package/copyright" ||
	    failed "the copyright file is: $(cat "$root/usr/share/doc/$package/copyright")"
	# The page carries the date of the source's NEWS as dpkg reads it.
	written=$(dpkg-parsechangelog -l "$source/NEWS" -S Date | sed 's/^[A-Za-z]*, //' |
	    cut -d' ' -f1-3)
	dated=$(gzip -dc "$root/usr/share/man/man1/$package.1.gz" | sed -n 's/^\.Dd //p')
	[ "$dated" = "$(date -u -d "$written" '+%B %-d, %Y')" ] ||
	    failed "the page is dated $dated, NEWS $written"
	[ $status != 0 ] || echo "ok: the program, page, changelog and copyright"
	;;

lint)
	needs lintian lintian "the package is not judged"
	# lint WHAT: lintian finds no error and no warning in the package just built.
	lint() {
		if [ "$ran" != 0 ]; then
			failed "$1: status $ran: $(cat "$work/err")"
		elif verdict=$(lintian -I --fail-on error,warning "$built" 2>&1); then
			echo "ok: lintian on $1:" \
			    "$(echo "$verdict" | grep -v 'running with root privileges' ||
			    echo no tags)"
		else
			failed "lintian on $1: $verdict"
		fi
		rm -f "$out/"*
	}
	deb
	lint "the fixture package"
	# The package a user builds: this source's README.md, NEWS and LICENSE.
	src=$source
	deb
	lint "the package of $source"
	;;

rounds)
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
		deb=$out/${package}_${version}_$arch.deb
		if ! cmp -s "$work/early.deb" "$deb" && ! cmp -s "$work/later.deb" "$deb"; then
			failed "round $round of two builds at once left neither package"
		fi
	done
	[ $status != 0 ] || echo "ok: 20 rounds of two builds at once left one package whole"
	;;

guards)
	deb SOURCE_DATE_EPOCH=1900000000
	[ "$ran" = 0 ] || fatal "status $ran: $(cat "$work/err")"
	mv "$deb" "$work/plain.deb"
	# same_package WHAT ENV...: the package built under ENV... is the plain one.
	same_package() {
		why=$1
		shift
		deb SOURCE_DATE_EPOCH=1900000000 "$@"
		if [ "$ran" = 0 ] && [ "$built" = "$deb" ] && cmp -s "$work/plain.deb" "$deb"; then
			echo "ok: $why gives the same package"
		else
			failed "$why: status $ran, $built: $(cat "$work/err")"
		fi
		rm -f "$out/"*
	}

	# Install directories outside the staging tree's /usr are refused
	# before anything is installed: the install, here, marks that it ran.
	# Absolute ones below /usr are as good as relative ones.
	bindir=CMAKE_INSTALL_BINDIR=/usr/bin mandir=CMAKE_INSTALL_MANDIR=/usr/share/man
	same_package "CMAKE_INSTALL_BINDIR=/usr/bin and CMAKE_INSTALL_MANDIR=/usr/share/man"
	bindir=$build_bindir mandir=$build_mandir
	# shellcheck disable=SC2016 # for the stand-in
	stand_in "$work/marking-cmake" ': >"${DESTDIR%/.deb.*}/installed"'
	real_cmake=$cmake cmake=$work/marking-cmake
	escape=$(printf '../%.0s' $(seq 30))${work#/}/escape
	for dir in /etc "$work/escape" /usr/../etc bin/../../bin "$escape"; do
		for name in CMAKE_INSTALL_BINDIR CMAKE_INSTALL_MANDIR; do
			if [ $name = CMAKE_INSTALL_BINDIR ]; then
				bindir=$name=$dir
			else
				mandir=$name=$dir
			fi
			why="$name is $dir; the package installs below /usr, so it must be"
			refuses "$why a directory below /usr or a relative one, without .."
			bindir=$build_bindir mandir=$build_mandir
		done
	done
	# shellcheck disable=SC2016 # for the stand-in
	stand_in "$work/sbin-cmake" 'mkdir -p "$DESTDIR/usr/sbin"' \
	    ': >"$DESTDIR/usr/sbin/ternary-search"'
	cmake=$work/sbin-cmake
	why="the build installs no /usr/bin/$package;"
	refuses "$why configure it with the install directories bin and share/man"
	cmake=$real_cmake

	for epoch in 0 -1 abc "" 189302399 1e9 " 200000000" 0200000000 8589934592 99999999999; do
		why="SOURCE_DATE_EPOCH=$epoch is not a time from 1976 to 2242 in seconds since"
		refuses "$why 1970" \
		    SOURCE_DATE_EPOCH="$epoch"
	done
	# Without SOURCE_DATE_EPOCH, NEWS's date is every file's time: the refusal names its line.
	news "Ann Example <ann@example.org>  Fri, 21 Nov 1975 12:00:00 +0000" >"$src/NEWS"
	refuses 'NEWS:5: the date "Fri, 21 Nov 1975 12:00:00 +0000" is not from 1976 to 2242' \
	    -u SOURCE_DATE_EPOCH

	# NEWS whose signature would give a wrong Maintainer, or whose date
	# dpkg cannot read, whatever SOURCE_DATE_EPOCH says.
	news "Smith, John <j@example.org>  Tue, 01 Dec 2026 12:00:00 +0100" >"$src/NEWS"
	refuses 'NEWS:5: the signature "Smith, John <j@example.org>" is not one name and one'\
' address'
	for epoch in "-u SOURCE_DATE_EPOCH" SOURCE_DATE_EPOCH=1900000000; do
		news "Ann Example <ann@example.org>  Mon, 21 Dec 2026 25:99:00 +0000" >"$src/NEWS"
		# shellcheck disable=SC2086 # an option and its operand
		refuses 'NEWS:5: dpkg cannot read the date "Mon, 21 Dec 2026 25:99:00 +0000"' $epoch
	done
	# A day that dpkg moves into the next month, and the time it makes of it.
	for day in "Tue, 31 Feb 2026:Tue, 03 Mar 2026" "Thu, 00 Jan 2026:Thu, 01 Jan 2026"; do
		news "Ann Example <ann@example.org>  ${day%:*} 12:00:00 +0000" >"$src/NEWS"
		why="NEWS:5: the date \"${day%:*} 12:00:00 +0000\" is no day of the calendar,"
		refuses "$why which dpkg reads as ${day#*:} 12:00:00 +0000"
	done
	# A weekday that is not the date's, in the date's own zone, which may not be UTC's; none is
	# none wrong.
	for day in "Mon, 20 Dec 2026 12:00:00 +0000|Sunday" "Sun, 20 Dec 2026 23:30:00 -0100|" \
	    "Mon, 21 Dec 2026 00:30:00 +0100|" "Sun, 21 Dec 2026 00:30:00 +0100|Monday" \
	    "21 Dec 2026 12:00:00 +0000|" "20 Dec 2026 00:00:00 +0000|"; do
		news "Ann Example <ann@example.org>  ${day%|*}" >"$src/NEWS"
		if [ -n "${day#*|}" ]; then
			why="NEWS:5: the date \"${day%|*}\" is a ${day#*|}:"
			refuses "$why write it as date -R does"
		else
			deb SOURCE_DATE_EPOCH=1900000000
			[ "$ran" = 0 ] || failed "the date ${day%|*} is refused: $(cat "$work/err")"
			rm -f "$out/"*
		fi
	done
	# The sources' words as written: dpkg-gencontrol substitutes none of its variables in them.
	# shellcheck disable=SC2016 # the variables' names themselves
	news 'Ann ${Arch} Example <ann@example.org>  Tue, 01 Dec 2026 12:00:00 +0100' >"$src/NEWS"
	# shellcheck disable=SC2016 # the same
	printf '# %s\n\nCosts ${Arch}$5, ${}{x}${Newline}\nand ${shlibs:Depends}.\n' "$package" \
	    >"$src/README.md"
	deb SOURCE_DATE_EPOCH=1900000000
	fields=$(dpkg-deb -f "$deb" Maintainer Description 2>&1)
	# shellcheck disable=SC2016 # the same
	[ "$fields" = 'Maintainer: Ann ${Arch} Example <ann@example.org>
Description: '"$summary"'
 Costs ${Arch}$5, ${}{x}${Newline}
 and ${shlibs:Depends}.' ] || failed "NEWS and README.md that name dpkg's variables give: $fields"
	rm -f "$out/"*
	readme ''
	news "$signature" >"$src/NEWS"
	stand_in "$work/bin/dpkg-shlibdeps"
	refuses "dpkg-gencontrol left a variable of the control file undefined" \
	    PATH="$work/bin:$PATH"
	grep -q 'shlibs:Depends.*used, but is not defined' "$work/err" ||
	    failed "dpkg-gencontrol's warning is not shown"
	rm "$work/bin/dpkg-shlibdeps"

	# README.md whose first paragraph would give a wrong or empty
	# description, each refused naming the line; a line of blanks ends the
	# paragraph, as in Markdown.
	cp "$src/README.md" "$work/README.md"
	long=$(printf 'x%.0s' $(seq 80)) long_e=$(printf 'x%.0s' $(seq 79))é
	while IFS='|' read -r text why; do
		# shellcheck disable=SC2059 # the fixture is the format
		printf "$text" "$package" >"$src/README.md"
		refuses "README.md:$why; its first paragraph is the package's description"
	done <<EOF
%s\n==============\n\nA paragraph.\n|1: the title is not one line "# NAME"
# %s\nA paragraph.\n|2: the line after the title is not empty
# %s\n\n\nA paragraph.\n|3: the first paragraph is empty
# %s\n\n \t\nA paragraph.\n|3: the first paragraph is empty
# %s\n\n|3: there is no first paragraph
# %s\n\nShort.\n$long\n|4: the line is 80 characters long
# %s\n\nShort.\n$long_e\n|4: the line is 80 characters long
# %s\n\nA\ttab.\n|3: the line holds a tab, which a description cannot
EOF
	# Characters are counted, not bytes.
	printf '# %s\n\n%s\n' "$package" "${long_e#x}" >"$src/README.md"
	deb SOURCE_DATE_EPOCH=1900000000
	if [ "$ran" != 0 ] || ! dpkg-deb -f "$deb" Description | grep -qx " ${long_e#x}"; then
		failed "a line of 79 characters, one of them é: status $ran: $(cat "$work/err")"
	fi
	rm -f "$out/"*
	readme " $(printf '\t') "
	same_package "a line of blanks after the paragraph"
	cp "$work/README.md" "$src/README.md"

	# LICENSE's copyright line in the other form, or refused without one.
	cp "$src/LICENSE" "$work/LICENSE"
	printf 'Copyright \302\251 2026 Ann Example\n\nPermission is granted.\n' >"$src/LICENSE"
	deb SOURCE_DATE_EPOCH=1900000000
	copyright=$(dpkg-deb --fsys-tarfile "$deb" |
	    tar -xOf - "./usr/share/doc/$package/copyright" |
	    sed -n 's/^Copyright: //p')
	[ "$copyright" = "2026 Ann Example" ] ||
	    failed "with \"Copyright ©\": status $ran, Copyright: $copyright: $(cat "$work/err")"
	rm -f "$out/"*
	# In CRLF, the line ends are not the file's.
	printf 'ISC License\r\n\r\nCopyright (c) 2026 Ann Example\r\n\r\n%s\r\n' \
	    'Permission is granted.' \
	    >"$src/LICENSE"
	same_package "LICENSE in CRLF"
	for line in "" "Copyright (c)" "Copyright notice follows" "Copyright (c) Ann Example"; do
		printf '%s\nPermission is granted.\n' "$line" >"$src/LICENSE"
		refuses 'LICENSE has no line "Copyright (c) YEAR NAME",'\
' which the copyright file names'
	done
	cp "$work/LICENSE" "$src/LICENSE"

	# A program without a part of the hardening, as readelf shows it, is not packaged.
	# shellcheck disable=SC2016 # for the stand-in
	stand_in "$work/bin/readelf" \
	    'PATH=${PATH#*:} readelf "$@" | sed -f "${0%/*}/../readelf.sed"'
	while IFS='|' read -r edit lacks; do
		printf '%s\n' "$edit" >"$work/readelf.sed"
		refuses "the program lacks Debian's default hardening: $lacks" \
		    PATH="$work/bin:$PATH"
	done <<'EOF'
/BIND_NOW/d;/ NOW/d|binding at start (BIND_NOW)
/__stack_chk_fail/d|the stack protector (__stack_chk_fail)
/GNU_RELRO/d|read-only relocations (GNU_RELRO)
s/DYN (/EXEC (/|position independence (type DYN)
s/__vfprintf_chk/vfprintf/|fortified calls (__vfprintf_chk)
/GNU_RELRO/d;/BIND_NOW/d;/ NOW/d|read-only relocations (GNU_RELRO); binding at start (BIND_NOW)
EOF
	rm "$work/bin/readelf"

	# Without dpkg-dev's tools, the package step names the package.  The PATH is made of
	# /usr/bin and /bin, which merged /usr makes one, with a dangling link there too.
	mkdir "$work/no-dev" "$work/dangling"
	ln -s /nonexistent "$work/dangling/zz-dangling"
	for f in /usr/bin/* /bin/* "$work/dangling/"* "$work/dangling/"*; do
		case ${f##*/} in
		dpkg-architecture) ;;
		*)
			[ -e "$work/no-dev/${f##*/}" ] || [ -L "$work/no-dev/${f##*/}" ] ||
			    ln -s "$f" "$work/no-dev/"
			;;
		esac
	done
	refuses "dpkg-architecture is needed: apt-get install dpkg-dev" PATH="$work/no-dev"

	# A dpkg-deb that fails half-way, or is interrupted, leaves the old
	# package as it was and nothing else.
	cp "$work/plain.deb" "$deb"
	# shellcheck disable=SC2016 # for the stand-in
	stand_in "$work/bin/dpkg-deb" 'for last; do :; done' \
	    'echo "half a package" >"$last/half.deb"' \
	    '[ "$(cat "$last/../../mode")" = fail ] || kill -TERM $PPID' 'exit 1'
	for mode in fail:1 kill:143; do
		echo "${mode%:*}" >"$work/mode"
		deb SOURCE_DATE_EPOCH=1900000000 PATH="$work/bin:$PATH"
		if [ "$ran" != "${mode#*:}" ] || [ "$built" != "$deb" ] ||
		    ! cmp -s "$work/plain.deb" "$deb"; then
			failed "a dpkg-deb that ends by ${mode%:*}: status $ran, left $built:" \
			    "$(cat "$work/err")"
		fi
	done
	rm "$work/bin/dpkg-deb" "$deb"
	[ $status != 0 ] ||
	    echo "ok: a failed or interrupted dpkg-deb leaves the old package and nothing else"
	;;

full)
	# A full disk: TMPDIR there changes nothing; the package there is
	# refused with the system's reason.
	full_disk
	deb -u SOURCE_DATE_EPOCH
	cp "$deb" "$work/plain.deb"
	rm -f "$out/"*
	deb -u SOURCE_DATE_EPOCH TMPDIR="$full" sh "$on_full" "$full"
	cmp -s "$work/plain.deb" "$deb" || failed "with TMPDIR on a full disk: $(cat "$work/err")"
	out=$full
	deb SOURCE_DATE_EPOCH=1800000000 sh "$on_full" "$full"
	if [ "$ran" = 0 ] || ! grep -q 'No space left on device' "$work/err"; then
		failed "a package on a full disk: status $ran: $(cat "$work/err")"
	fi
	[ $status != 0 ] ||
	    echo "ok: a full disk for TMPDIR changes nothing, and for the package is reported"
	;;

afresh)
	# The package as the package preset builds it: the program configured, built and
	# packaged afresh, in a tree and an environment of its own.  Each variable here would
	# stop or change a build that it reached.
	needs g++ g++ "the package built afresh is not tried"
	sh "$(dirname "$0")/builder_env.sh" "$work/builder" >"$work/builder.env"
	# afresh NAME ENV...: the package's tree NAME, in a directory whose name holds a quote and a
	# space, configured with the make program $tree_make and built under env ENV...; the status
	# in $ran, the messages in $work/err, the package in $deb.
	tree_make=$make
	afresh() {
		name=$1 tree="$work/it's a tree/$1"
		shift
		ran=0
		{
			env "$@" "$cmake" -S "$source" -B "$tree" -G "$generator" \
			    -DCMAKE_MAKE_PROGRAM="$tree_make" -DTERNARY_SEARCH_DEB=ON &&
			    env "$@" "$cmake" --build "$tree"
		} >"$work/$name.out" 2>"$work/err" || ran=$?
		deb=$(find "$tree" -maxdepth 1 -name '*.deb')
	}
	afresh plain
	if [ "$ran" != 0 ] || [ -z "$deb" ]; then
		fatal "the package built afresh: status $ran: $(cat "$work/err" "$work/plain.out")"
	fi
	grep -qx "deb-build.sh: wrote $deb" "$work/plain.out" ||
	    failed "the build does not say where it wrote the package:" \
		"$(tail -n 3 "$work/plain.out")"
	plain=$deb
	# The builder's settings, a word each, as the positional parameters.
	set --
	while IFS= read -r setting; do
		set -- "$@" "$setting"
	done <"$work/builder.env"
	afresh hostile "$@" LD_RUN_PATH=/opt/modules/lib CXXFLAGS=-O0 \
	    LDFLAGS=-Wl,-rpath,/opt/ldflags
	if [ "$ran" != 0 ] || [ -z "$deb" ] || ! cmp -s "$plain" "$deb"; then
		failed "the builder's environment reaches the package: status $ran:" \
		    "$(cat "$work/err"; tail -n 5 "$work/hostile.out")"
	fi
	# The outer tree's make program, which sets a variable of its own, reaches nothing inside.
	stand_in "$work/make" 'export LD_RUN_PATH=/builder/rpath CXXFLAGS=-O0' \
	    "exec '$make' \"\$@\""
	tree_make=$work/make
	afresh wrapped
	if [ "$ran" != 0 ] || [ -z "$deb" ] || ! cmp -s "$plain" "$deb"; then
		failed "the outer tree's make program reaches the package: status $ran:" \
		    "$(cat "$work/err"; tail -n 5 "$work/wrapped.out")"
	fi
	[ $status != 0 ] || echo "ok: the package built afresh is the same under the builder's" \
	    "LD_RUN_PATH, CPATH, CPLUS_INCLUDE_PATH, LIBRARY_PATH, GCC_EXEC_PREFIX," \
	    "COMPILER_PATH," \
	    "CXXFLAGS and LDFLAGS, and a make program of its that sets them"
	;;

*) no_part ;;
esac
