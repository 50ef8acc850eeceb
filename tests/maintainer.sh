#!/bin/sh
# maintainer.sh CPACK CONFIG-FILE CONFIG - the package's maintainer, from each way of naming one
# SPDX-License-Identifier: ISC
# Builds the package with cpack for each case, in an environment holding
# only that case's variables, and checks the Maintainer field and the
# changelog's signature against the name, exactly as given.
for tool in dpkg-deb dpkg-shlibdeps; do
	if ! command -v $tool >/dev/null 2>&1; then
		echo "skipped: no $tool here (Debian's dpkg-dev)"
		exit 77
	fi
done
cpack=$1
config=$2
build_config=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0

# check WANT VAR=VALUE... - the maintainer must come out as WANT.
check() {
	want=$1
	shift
	rm -rf "$work/out"
	if ! env -i PATH="$PATH" HOME="$work" "$@" \
	    "$cpack" --config "$config" -C "$build_config" -B "$work/out" \
	    >"$work/log" 2>&1; then
		printf 'FAIL: %s: cpack failed\n' "$*"
		cat "$work/log"
		status=1
		return
	fi
	deb=$(ls "$work"/out/*.deb)
	got=$(dpkg-deb -f "$deb" Maintainer)
	signed=$(dpkg-deb --fsys-tarfile "$deb" |
	    tar -xOf - --wildcards '*/changelog.gz' | gzip -dc |
	    sed -n 's/^ -- \(.*\)  [A-Z][a-z][a-z], .*/\1/p' | head -n 1)
	if [ "$got" = "$want" ] && [ "$signed" = "$want" ]; then
		printf 'ok: %s\n' "$want"
	else
		printf 'FAIL: %s\n  wanted: %s\n  field:  %s\n  signed: %s\n' \
		    "$*" "$want" "$got" "$signed"
		status=1
	fi
}

odd='Namé "quoted" it'"'"'s \x \\ ${HOME} $(id) `id` @PROJECT_NAME@ a;b [c] %s'
check "$odd <dev@example.org>" DEBFULLNAME="$odd" DEBEMAIL=dev@example.org
check "Ann Other <ann@example.org>" DEBEMAIL='Ann Other <ann@example.org>'
check "Deb Name <ann@example.org>" DEBFULLNAME='Deb Name' \
    DEBEMAIL='Ann Other <ann@example.org>'
check "Plain Name <plain@example.org>" NAME='Plain Name' \
    EMAIL=plain@example.org
check "Mail Name <mail@example.org>" NAME=Other \
    EMAIL='Mail Name <mail@example.org>'
check "Deb Name <deb@example.org>" DEBFULLNAME='Deb Name' \
    DEBEMAIL=deb@example.org NAME=Other EMAIL=other@example.org
check "Ünïcödé Ñame <u@example.org>" DEBEMAIL='Ünïcödé Ñame <u@example.org>'

# A line break would start a field of its own: refused.
rm -rf "$work/out"
if env -i PATH="$PATH" HOME="$work" DEBFULLNAME="$(printf 'A\nEssential: yes')" \
    DEBEMAIL=a@example.org "$cpack" --config "$config" -C "$build_config" \
    -B "$work/out" >"$work/log" 2>&1; then
	echo "FAIL: a name with a line break was taken"
	status=1
elif grep -q "holds a line break" "$work/log"; then
	echo "ok: a name with a line break is refused"
else
	echo "FAIL: a name with a line break was refused without saying why"
	cat "$work/log"
	status=1
fi
exit $status
