#!/bin/sh
# dist.sh TARBALL-SCRIPT SOURCE CMAKE - the source tarball of a clone of SOURCE's commit
# SPDX-License-Identifier: ISC
#
# Makes the tarball of a clone and checks one part:
#   tarball  its name, members, modes and times, and that the clone is
#            left as it was; that the checkout's own attributes, git's
#            index flags and a NEWS tracked as a symlink change nothing;
#            NEWS in CRLF; a relative output directory; the refusal of a
#            changed checkout and of a directory that is not the top of
#            one;
#   trust    a checkout of another user's, refused as git refuses it, and
#            made where git trusts it: under sudo, or by safe.directory;
#   full     a full disk.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
runner=dist tested=tarball.sh
arguments 3 "TARBALL-SCRIPT SOURCE CMAKE" "$@"
script=$1 source=$2 cmake=$3
fixture "$script"
needs git git "the tarball is not made"
cdup=$(git -C "$source" rev-parse --show-cdup 2>/dev/null) || cdup=none
[ -z "$cdup" ] || skip "$source is not the top of a git checkout"

clone=$work/clone
git clone -q "$source" "$clone"
git -C "$clone" show HEAD:NEWS >"$work/NEWS"
read -r package version _ <<EOF
$("$cmake" -Dnews="$work/NEWS" -P "$source/cmake/news.cmake" 2>&1)
EOF
name=$package-$version
out=$work/out dest=$work/out
# shellcheck disable=SC2120 # refuses passes them
# dist ENV...: runs the script on $clone under env ENV..., writing into $dest, which is $out,
# or names it from $work, or is another, by run_tested; the tarball's path in $tarball.
dist() {
	rm -rf "$out"
	mkdir "$out"
	run_tested env "$@" sh "$script" "$clone" "$dest" "$cmake"
	tarball=$out/$name.tar.gz
}
# same_tarball WHAT: the last run wrote the plain tarball, or WHAT changed it.
same_tarball() {
	cmp -s "$work/plain.tar.gz" "$tarball" ||
	    failed "$1 changes the tarball: status $ran, $built: $(cat "$work/err")"
}

dist
if [ "$ran" != 0 ] || [ "$built" != "$tarball" ]; then
	fatal "status $ran, built $built: $(cat "$work/err")"
fi
cp "$tarball" "$work/plain.tar.gz"
members=$(tar -tzf "$tarball" | grep -v '/$')
tracked=$(git -C "$clone" ls-files | sed "s|^|$name/|")
if [ "$members" != "$tracked" ]; then
	printf '%s\n' "$members" >"$work/members"
	failed "the tarball does not hold what git tracks:" \
	    "$(echo "$tracked" | diff - "$work/members" || :)"
fi
modes=$(tar -tvzf "$tarball" | awk '{ print $1 }' | sort -u | paste -sd ' ')
[ "$modes" = "-rw-r--r-- -rwxr-xr-x drwxr-xr-x" ] ||
    failed "the tarball's modes are $modes, not 0644 and 0755"
when=$(date -u -d "@$(git -C "$clone" log -1 --format=%ct)" '+%F %T')
times=$(tar -tvzf "$tarball" --full-time | TZ=UTC awk '{ print $4, $5 }' | sort -u)
[ "$times" = "$when" ] || failed "the members' times are $times, not the commit's $when"
[ -z "$(git -C "$clone" status --porcelain)" ] ||
    failed "dist changed the checkout: $(git -C "$clone" status --porcelain)"
[ $status != 0 ] ||
    echo "ok: $name.tar.gz holds what git tracks, 0644 or 0755, at the commit's time"

case $part in
tarball)
	dest=out
	dist
	same_tarball "a relative output directory"
	dest=$out
	printf '* text eol=crlf\n*.cpp export-ignore\n' >"$clone/.git/info/attributes"
	dist
	same_tarball "the checkout's own attributes"
	rm "$clone/.git/info/attributes"
	# A raised version that git's index hides is not packed, nor named.
	sed -i '1s/(\([^)]*\))/(9.9.9)/' "$clone/NEWS"
	for flag in --assume-unchanged --skip-worktree; do
		git -C "$clone" update-index "$flag" NEWS
		dist
		same_tarball "NEWS changed and marked $flag"
		git -C "$clone" update-index "--no-${flag#--}" NEWS
	done
	git -C "$clone" checkout -q NEWS
	[ $status != 0 ] || echo "ok: the same bytes from a relative directory," \
	    "with the checkout's attributes, under index flags"

	# Of the builder's environment, git's look at the checkout takes only what its trust
	# reads: not git pointed at another repository, nor tracing, nor a setting git warns of.
	git init -q "$work/other"
	dist GIT_DIR="$work/other/.git" GIT_WORK_TREE="$work/other"
	same_tarball "GIT_DIR and GIT_WORK_TREE of another repository"
	dist GIT_TRACE=1
	same_tarball "GIT_TRACE=1"
	mkdir "$work/warned"
	git config --file "$work/warned/.gitconfig" core.fsyncObjectFiles true
	dist HOME="$work/warned"
	same_tarball "a setting that git warns of"
	[ $status != 0 ] ||
	    echo "ok: the same bytes with GIT_DIR, GIT_TRACE, a setting git warns of"

	echo >>"$clone/README.md"
	refuses "these tracked files differ from HEAD: README.md; commit them first"
	git -C "$clone" checkout -q README.md

	# NEWS as git and dpkg allow it: in CRLF, and as a symlink.
	crlf=$work/crlf
	git clone -q "$clone" "$crlf"
	printf 'NEWS -text\n' >>"$crlf/.gitattributes"
	sed -i 's/$/\r/' "$crlf/NEWS"
	git -C "$crlf" -c user.name=T -c user.email=t@example.org commit -q -a -m 'NEWS in CRLF'
	saved=$clone clone=$crlf
	dist
	clone=$saved
	crs=$(tar -xzOf "$tarball" "$name/NEWS" | tr -cd '\r' | wc -c)
	if [ "$built" != "$tarball" ] || [ "$crs" != "$(grep -c '' "$crlf/NEWS")" ]; then
		failed "NEWS in CRLF: status $ran, built $built: $(cat "$work/err")"
	fi
	git -C "$clone" mv NEWS doc/NEWS
	ln -s doc/NEWS "$clone/NEWS"
	git -C "$clone" add NEWS
	git -C "$clone" -c user.name=T -c user.email=t@example.org commit -q -m 'NEWS as a link'
	dist
	linked=$(tar -xzOf "$tarball" "$name/doc/NEWS" || :)
	news=$(git -C "$clone" show HEAD:doc/NEWS)
	if [ "$built" != "$tarball" ] || [ "$linked" != "$news" ]; then
		failed "NEWS as a symlink: status $ran, built $built: $(cat "$work/err")"
	fi
	[ $status != 0 ] || echo "ok: NEWS in CRLF, or as a symlink"


	# Neither a directory that is not a checkout nor one inside a checkout, in any language.
	saved=$clone
	for clone in "$work/plain" "$saved/doc"; do
		mkdir -p "$work/plain"
		refuses "the tarball is made from a git checkout, and $clone is not the top of one"
	done
	if locale -a 2>/dev/null | grep -qx 'de_DE.utf8'; then
		not_top="the tarball is made from a git checkout, and $clone is not the top of one"
		refuses "$not_top" LC_ALL=de_DE.UTF-8 LANGUAGE=de
	else
		echo "not tried: the refusal in German," \
		    "with no de_DE.UTF-8 locale here (locales-all)"
	fi
	clone=$saved
	;;

trust)
	[ "$(id -u)" = 0 ] || skip "not root: no checkout of another user's can be made"
	owned=$work/owned
	git clone -q "$clone" "$owned"
	chown -R 4242:4242 "$owned"
	saved=$clone clone=$owned
	dist
	if [ "$ran" != 1 ] || [ -n "$built" ] || ! grep -q 'dubious ownership' "$work/err"; then
		failed "a checkout of user 4242's: status $ran, built $built: $(cat "$work/err")"
	fi
	dist SUDO_UID=4242
	same_tarball "a checkout of user 4242's under sudo (SUDO_UID=4242)"
	mkdir "$work/home"
	git config --file "$work/home/.gitconfig" --add safe.directory "$owned"
	dist HOME="$work/home"
	same_tarball "a checkout of user 4242's that the builder's safe.directory names"
	git config --file "$work/system" --add safe.directory "$owned"
	dist GIT_CONFIG_SYSTEM="$work/system"
	same_tarball "a checkout of user 4242's that the system's safe.directory names"
	clone=$saved
	[ $status != 0 ] ||
	    echo "ok: a checkout of another user's, refused by git, made where git trusts it"
	;;

full)
	# A full disk, for the tarball, fails and says so: with the system's
	# reason where git gives it (Debian 12's does, 13's says only that it
	# could not write the clone's configuration).
	full_disk
	dest=$full
	dist sh "$on_full" "$full"
	if [ "$ran" = 0 ] || ! grep -Eq 'No space left on device|failed to write' "$work/err"; then
		failed "a tarball on a full disk: status $ran: $(cat "$work/err")"
	fi
	[ $status != 0 ] || echo "ok: a full disk is reported: $(head -n 1 "$work/err")"
	;;

*) no_part ;;
esac
