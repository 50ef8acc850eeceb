#!/bin/sh
# package.sh DEB-SCRIPT CMAKE BUILD CONFIG SOURCE PACKAGE SUMMARY MULTIARCH - the package from its source alone, and its refusals
# SPDX-License-Identifier: ISC
#
# Builds the package of the build tree with DEB-SCRIPT from a source tree
# whose NEWS is a fixture, under an environment that names other people
# and another architecture, and checks what it takes from NEWS alone; then
# the times, the settings and the failures it must refuse or survive.
set -eu
for tool in dpkg-deb dpkg-parsechangelog dpkg-architecture; do
	if ! command -v $tool >/dev/null 2>&1; then
		echo "skipped: no $tool here (Debian's dpkg-dev)"
		exit 77
	fi
done
script=$1 cmake=$2 build=$3 config=$4 source=$5 package=$6 summary=$7
multiarch=$8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
failed() {
	echo "FAIL: $*"
	status=1
}

# A source tree with two entries: the newer is Ann's, dated 2026-12-01
# 12:00 at +0100, which is 1796122800.
src=$work/src
mkdir "$src"
cp "$source/LICENSE" "$src/"
fixture=$(cat <<'EOF'
ternary-search (1.2.0) unstable; urgency=medium

  * The second release.

 -- Ann Example <ann@example.org>  Tue, 01 Dec 2026 12:00:00 +0100

ternary-search (1.1.0) unstable; urgency=medium

  * The first.

 -- Bo Other <bo@example.net>  Sun, 01 Nov 2026 09:00:00 +0000
EOF
)

# deb NEWS-TEXT ENV...: runs the script on NEWS-TEXT (or on the fixture,
# when it is empty) under env ENV..., with no SOURCE_DATE_EPOCH unless
# ENV sets one, writing into $work/out; the status in $ran, what it left
# in $work/out in $built, the messages in $work/err.
deb() {
	printf '%s\n' "${1:-$fixture}" >"$src/NEWS"
	shift
	rm -rf "$work/out"
	mkdir "$work/out"
	ran=0
	env -u SOURCE_DATE_EPOCH "$@" sh "$script" "$work/out" "$cmake" "$build" "$config" "$src" \
	    "$package" "$summary" "$multiarch" >/dev/null 2>"$work/err" || ran=$?
	built=$(find "$work/out" -mindepth 1 | paste -sd ' ')
}

# Accepted: the name, version, maintainer, changelog and architecture
# from NEWS and the compiler alone, and every member at the given time.
native=$(dpkg --print-architecture)
if [ "$(dpkg-architecture -qDEB_HOST_MULTIARCH)" = "$multiarch" ]; then
	other=s390x
	[ "$native" != s390x ] || other=arm64
	for case in ":2026-12-01 11:00:00" "189302400:1976-01-01 00:00:00" \
	    "4102444800:2100-01-01 00:00:00"; do
		epoch=${case%%:*} when=${case#*:}
		deb "" ${epoch:+SOURCE_DATE_EPOCH=$epoch} DEB_HOST_ARCH=$other \
		    DEBFULLNAME="Not Me" DEBEMAIL=not@me.example \
		    EMAIL="Nor Me <nor@me.example>" NAME=Nobody TZ=Asia/Tokyo
		deb=$work/out/${package}_1.2.0_$native.deb
		if [ "$ran" != 0 ]; then
			failed "refused with SOURCE_DATE_EPOCH=$epoch: $(cat "$work/err")"
			continue
		fi
		[ "$built" = "$deb" ] || failed "built $built, not $deb"
		fields=$(dpkg-deb -f "$deb" Version Maintainer Architecture)
		[ "$fields" = "Version: 1.2.0
Maintainer: Ann Example <ann@example.org>
Architecture: $native" ] || failed "the fields are $fields"
		dpkg-deb --fsys-tarfile "$deb" | tar -xOf - \
		    ./usr/share/doc/ternary-search/changelog.gz | gzip -d |
		    cmp -s - "$src/NEWS" || failed "the changelog is not NEWS"
		times=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time |
		    awk '{ print $4, $5 }' | sort -u)
		[ "$times" = "$when" ] ||
		    failed "SOURCE_DATE_EPOCH=$epoch gave the times $times, not $when"
		echo "ok: built with SOURCE_DATE_EPOCH=$epoch, every file at $when"
	done
else
	echo "not a native tree: the accepted builds are CI's"
fi

# refuses WHY NEWS-TEXT ENV...: status 1, no package, and the message WHY.
refuses() {
	why=$1
	shift
	deb "$@"
	if [ "$ran" != 1 ] || [ -n "$built" ] ||
	    ! tail -n 1 "$work/err" | grep -qxF "deb.sh: $why"; then
		failed "wanted \"$why\", got status $ran, $built and: $(cat "$work/err")"
	else
		echo "ok: refused: $why"
	fi
}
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
refuses "NEWS is signed by \"\${HOME} <ann@example.org>\", whose \${ dpkg-gencontrol would take for a variable" \
    "$(entry '${HOME} <ann@example.org>  Tue, 01 Dec 2026 12:00:00 +0100')"
refuses "cannot make a temporary directory" "" TMPDIR=/nonexistent
[ ! -e /debian ] || failed "/debian was written"

# Without dpkg-dev, and with a dpkg-deb that fails half-way or is
# interrupted: no package under its name, no temporary file left.
bin=$work/bin
mkdir "$bin"
for f in /usr/bin/* /bin/*; do
	case ${f##*/} in
	dpkg-deb) ;;
	*) [ -e "$bin/${f##*/}" ] || ln -s "$f" "$bin/" ;;
	esac
done
refuses "dpkg-deb is missing; the package needs Debian's dpkg-dev" "" PATH="$bin"
cat >"$bin/dpkg-deb" <<'EOF'
#!/bin/sh
for last; do :; done
echo "half a package" >"$last"
[ -z "${KILL_PARENT:-}" ] || kill -TERM $PPID
exit 1
EOF
chmod +x "$bin/dpkg-deb"
mkdir "$work/tmp"
deb "" PATH="$bin" TMPDIR="$work/tmp"
[ "$ran" = 1 ] || failed "a failed dpkg-deb gave status $ran"
[ -z "$built" ] || failed "a failed dpkg-deb left $built"
deb "" PATH="$bin" TMPDIR="$work/tmp" KILL_PARENT=1
[ "$ran" = 143 ] || failed "SIGTERM gave status $ran"
[ -z "$built" ] || failed "SIGTERM left $built"
[ -z "$(ls -A "$work/tmp")" ] || failed "SIGTERM left $(ls -A "$work/tmp")"
[ $status != 0 ] || echo "ok: a failed or interrupted dpkg-deb leaves nothing behind"
exit $status
