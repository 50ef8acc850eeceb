#!/bin/sh
# deb.sh OVERRIDE OUT CMAKE BUILD CONFIG SOURCE PACKAGE VERSION SUMMARY DOCDIR PROGRAM - builds the Debian package
# SPDX-License-Identifier: ISC
#
# Installs the program component of the build tree BUILD, configuration
# CONFIG, into a staging tree and makes the package of it in the
# directory OUT with Debian's own tools: dpkg-shlibdeps gives Depends,
# dpkg-gencontrol writes the control file and its Installed-Size, and
# dpkg-deb builds the archive, every member root's and no newer than
# SOURCE_DATE_EPOCH.  The maintainer is the one named in the file
# OVERRIDE, or else found as dch finds it.  PROGRAM is the program's path
# below the prefix.
set -eu
override=$1 out=$2 cmake=$3 build=$4 config=$5 source=$6 package=$7
version=$8 summary=$9 docdir=${10} program=${11}
me=$(basename "$0")
umask 022

for tool in dpkg-deb dpkg-shlibdeps dpkg-gencontrol dpkg-parsechangelog; do
	if ! command -v "$tool" >/dev/null 2>&1; then
		echo "$me: $tool is missing; the package needs Debian's dpkg-dev" >&2
		exit 1
	fi
done

# The maintainer, as dch finds one: the name from DEBFULLNAME, else the
# name of a "Name <address>" in DEBEMAIL, else in EMAIL, else NAME, else
# the user database's full name; the address from DEBEMAIL, else EMAIL,
# else the login name at /etc/mailname or at the host's full name.
maintainer=$(cat "$override" && echo x)
maintainer=${maintainer%x}
if [ -n "$maintainer" ]; then
	from=TERNARY_SEARCH_MAINTAINER
	case $maintainer in
	' '* | *'<'*'<'* | *'>'*'>'*) shape=bad ;;
	*[!\ ]' <'?*'>') shape=good ;;
	*) shape=bad ;;
	esac
	if [ $shape = bad ]; then
		echo "$me: TERNARY_SEARCH_MAINTAINER must be \"Name <address>\"" >&2
		exit 1
	fi
else
	name=${DEBFULLNAME:-} name_from=DEBFULLNAME
	address= address_from=
	# take VAR VALUE: an address, or "Name <address>", from VAR.
	take() {
		case $2 in
		'') ;;
		*[[:space:]]'<'*'>')
			given=${2%<*}
			given=${given%"${given##*[![:space:]]}"}
			if [ -z "$name" ]; then
				name=$given name_from=$1
			fi
			if [ -z "$address" ]; then
				address=${2##*<} address_from=$1
				address=${address%>}
			fi
			;;
		*)
			if [ -z "$address" ]; then
				address=$2 address_from=$1
			fi
			;;
		esac
	}
	take DEBEMAIL "${DEBEMAIL:-}"
	take EMAIL "${EMAIL:-}"
	if [ -z "$name" ]; then
		name=${NAME:-} name_from=NAME
	fi
	if [ -z "$name" ] || [ -z "$address" ]; then
		login=$(id -un 2>/dev/null) || login=${LOGNAME:-${USER:-$(id -u)}}
	fi
	if [ -z "$name" ]; then
		name=$(getent passwd "$(id -u)" 2>/dev/null | cut -d: -f5)
		name=${name%%,*} name_from="the user database"
	fi
	if [ -z "$name" ]; then
		name=$login name_from="the login name"
	fi
	if [ -z "$address" ]; then
		host=$(head -n 1 /etc/mailname 2>/dev/null) ||
		    host=$(hostname --fqdn 2>/dev/null) || host=$(uname -n)
		address=$login@$host address_from="the login and host names"
	fi
	maintainer="$name <$address>"
	from="$name_from and $address_from"
fi

# dpkg-gencontrol replaces ${name} in every field, with no way to escape it.
if printf '%s\n' "$maintainer" | grep -qE '\$\{[-:0-9A-Za-z]+\}'; then
	echo "$me: the maintainer, from $from, holds \${...}, which dpkg-gencontrol would replace" >&2
	exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/debian"
sh "$(dirname "$0")/changelog.sh" "$source/NEWS" "$package" "$version" \
    "$maintainer" "$from" >"$work/debian/changelog"
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
	SOURCE_DATE_EPOCH=$(dpkg-parsechangelog -l "$work/debian/changelog" \
	    -S Timestamp)
	export SOURCE_DATE_EPOCH
fi

# The staged tree: the program and its page, the copyright and the
# changelog, with the modes dh_fixperms gives.
root=$work/debian/$package
"$cmake" --install "$build" --config "$config" --prefix "$root/usr" \
    --component program --strip >/dev/null
doc=$root/usr/$docdir
mkdir -p "$doc"
if ! head -n 1 "$source/LICENSE" | grep -q '^Copyright (c) .'; then
	echo "$me: LICENSE must start with a line \"Copyright (c) ...\"" >&2
	exit 1
fi
{
	echo "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
	echo "Upstream-Name: $package"
	echo
	echo "Files: *"
	head -n 1 "$source/LICENSE" | sed 's/^Copyright (c) /Copyright: /'
	echo "License: ISC"
	sed -e '1,2d' -e 's/^$/./' -e 's/^/ /' "$source/LICENSE"
} >"$doc/copyright"
gzip -9n <"$work/debian/changelog" >"$doc/changelog.gz"
chmod -R go=rX,u+rw,a-s "$root"

cat >"$work/debian/control" <<EOF
Source: $package
Section: utils
Priority: optional
Maintainer: $maintainer

Package: $package
Architecture: any
Depends: \${shlibs:Depends}
Description: $summary
 $package reads a test number, 0 to 19, on standard input and finds
 the minimum of that test's built-in quadratic function over the integers
 from -100000000 to 100000000 by integer ternary search.  It learns values
 only from an evaluator with a budget of 121 answers, writes a trace of
 every narrowing step, and then the minimum.
EOF
mkdir "$root/DEBIAN"
(
	cd "$work"
	dpkg-shlibdeps "-edebian/$package/usr/$program"
	dpkg-gencontrol "-p$package" "-Pdebian/$package"
)
(cd "$root" && find usr -type f -print0 | LC_ALL=C sort -z | xargs -0 md5sum) \
    >"$root/DEBIAN/md5sums"
dpkg-deb --root-owner-group -Zgzip -z9 --build "$root" "$out" >/dev/null
