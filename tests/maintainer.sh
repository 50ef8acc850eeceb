#!/usr/bin/env bash
# maintainer.sh DEB-SCRIPT ARGS... - the package's maintainer, from each way of naming one
# SPDX-License-Identifier: ISC
# Builds the package with DEB-SCRIPT and the build's ARGS for each case, in
# an environment holding only that case's variables, and checks the
# Maintainer field and the changelog's signature against the name, exactly
# as given.
for tool in dpkg-deb dpkg-shlibdeps dpkg-gencontrol; do
	if ! command -v $tool >/dev/null 2>&1; then
		echo "skipped: no $tool here (Debian's dpkg-dev)"
		exit 77
	fi
done
deb_script=$1
shift
deb_args=("$@")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cases=0

# Each case runs in the background, in a directory of its own, and writes
# what it found to its report; the reports are shown in order at the end.
# start CHECK ARGS...: runs CHECK ARGS... as the next case.
start() {
	cases=$((cases + 1))
	dir=$work/$cases
	mkdir "$dir" "$dir/out"
	"$@" >"$dir/report" 2>&1 &
}

# build OVERRIDE VAR=VALUE...: the package into $dir/out, its messages in $dir/log.
build() {
	printf '%s' "$1" >"$dir/override"
	shift
	env -i PATH="$PATH" HOME="$dir" "$@" \
	    sh "$deb_script" "$dir/override" "$dir/out" "${deb_args[@]}" \
	    >"$dir/log" 2>&1
}

# check WANT OVERRIDE VAR=VALUE...: the maintainer must come out as WANT.
check() {
	want=$1
	shift
	if ! build "$@"; then
		printf 'FAIL: %s: the package was not built\n' "$*"
		cat "$dir/log"
		return
	fi
	deb=$(ls "$dir"/out/*.deb)
	got=$(dpkg-deb -f "$deb" Maintainer)
	signed=$(dpkg-deb --fsys-tarfile "$deb" |
	    tar -xOf - --wildcards '*/changelog.gz' | gzip -dc |
	    sed -n 's/^ -- \(.*\)  [A-Z][a-z][a-z], .*/\1/p' | head -n 1)
	if [ "$got" = "$want" ] && [ "$signed" = "$want" ]; then
		printf 'ok: %s\n' "$want"
	else
		printf 'FAIL: %s\n  wanted: %s\n  field:  %s\n  signed: %s\n' \
		    "$*" "$want" "$got" "$signed"
	fi
}

# refused MESSAGE OVERRIDE VAR=VALUE...: no package, and MESSAGE alone.
refused() {
	want=$1
	shift
	if build "$@"; then
		printf 'FAIL: %s: a package was built\n' "$*"
	elif [ "$(cat "$dir/log")" = "$want" ]; then
		printf 'ok: refused: %s\n' "$*"
	else
		printf 'FAIL: %s\n  wanted: %s\n  got:    %s\n' "$*" "$want" \
		    "$(cat "$dir/log")"
	fi
}

odd='Namé "quoted" it'"'"'s \x \\ $HOME $(id) `id` @PROJECT_NAME@ ${ a;b [c] %s'
start check "$odd <dev@example.org>" '' DEBFULLNAME="$odd" DEBEMAIL=dev@example.org
start check "Ann Other <ann@example.org>" '' DEBEMAIL='Ann Other <ann@example.org>'
start check "Deb Name <ann@example.org>" '' DEBFULLNAME='Deb Name' \
    DEBEMAIL='Ann Other <ann@example.org>'
start check "Plain Name <plain@example.org>" '' NAME='Plain Name' \
    EMAIL=plain@example.org
start check "Mail Name <mail@example.org>" '' NAME=Other \
    EMAIL='Mail Name <mail@example.org>'
start check "Mail Name <plain@example.org>" '' DEBEMAIL=plain@example.org \
    EMAIL='Mail Name <m@example.org>'
start check "Deb Name <deb@example.org>" '' DEBFULLNAME='Deb Name' \
    DEBEMAIL=deb@example.org NAME=Other EMAIL=other@example.org
start check "Ünïcödé Ñame <u@example.org>" '' DEBEMAIL='Ünïcödé Ñame <u@example.org>'

# Nothing set: the full name from the user database, up to its first
# comma, and the login name at the mail name or the host's full name.
full=$(getent passwd "$(id -u)" | cut -d: -f5 | cut -d, -f1)
host=$(cat /etc/mailname 2>/dev/null || hostname --fqdn)
start check "${full:-$(id -un)} <$(id -un)@$host>" ''

# The override outranks them all, and must have the form itself.
start check "$odd <o@example.org>" "$odd <o@example.org>" DEBFULLNAME=Other \
    DEBEMAIL=other@example.org
start refused 'deb.sh: TERNARY_SEARCH_MAINTAINER must be "Name <address>"' \
    'just text'
start refused 'deb.sh: TERNARY_SEARCH_MAINTAINER must be "Name <address>"' \
    'A <a@example.org>
'

# Without Debian's tools, the message says which package brings them.
mkdir "$work/bin"
ln -s "$(command -v basename)" "$work/bin/basename"
ln -s "$(command -v sh)" "$work/bin/sh"
start refused "deb.sh: dpkg-deb is missing; the package needs Debian's dpkg-dev" \
    '' PATH="$work/bin" DEBFULLNAME=A DEBEMAIL=a@example.org

# dpkg-gencontrol would put the value of a variable in place of ${HOME}.
start refused 'deb.sh: the maintainer, from TERNARY_SEARCH_MAINTAINER, holds ${...}, which dpkg-gencontrol would replace' \
    'A ${HOME} <a@example.org>'
start refused 'deb.sh: the maintainer, from DEBFULLNAME and DEBEMAIL, holds ${...}, which dpkg-gencontrol would replace' \
    '' DEBFULLNAME='A ${source:Version}' DEBEMAIL=a@example.org

# A line break would start a field of its own, and what is not UTF-8, a
# C1 control or a line separator is as bad in the field.
controls="holds a line break, another control character, a line separator or bytes that are not UTF-8"
start refused "changelog.sh: the maintainer, from TERNARY_SEARCH_MAINTAINER, $controls" \
    "$(printf 'A\nEssential: yes <a@example.org>')"
for name in "$(printf 'A\nEssential: yes')" "$(printf 'C1\302\205control')" \
    "$(printf 'line\342\200\250separator')" "$(printf 'Caf\351')" \
    "$(printf 'tab\tbed')"; do
	start refused "changelog.sh: the maintainer, from DEBFULLNAME and DEBEMAIL, $controls" \
	    '' DEBFULLNAME="$name" DEBEMAIL=a@example.org
done
wait
status=0
for i in $(seq "$cases"); do
	cat "$work/$i/report"
	if grep -q '^FAIL' "$work/$i/report"; then
		status=1
	fi
done
exit $status
