#!/bin/sh
# dist.sh SKIP DIST-SCRIPT SOURCE CMAKE - the source tarball of a clone of SOURCE's commit
# SPDX-License-Identifier: ISC
#
# Makes the tarball of a clone and checks its name, members, modes and
# times and that the clone is left as it was; that the checkout's own
# attributes, git's index flags, a NEWS tracked as a symlink and a clone
# with CRLF line ends change nothing; a relative output directory; the
# refusal of a changed checkout, and a full disk.
set -eu
# shellcheck source=refusals.sh
. "$(dirname "$0")/refusals.sh"
runner=dist me=dist.sh
[ -z "$1" ] || skip "$1"
script=$2 source=$3 cmake=$4
command -v git >/dev/null 2>&1 || skip "no git here (Debian's git)"
cdup=$(git -C "$source" rev-parse --show-cdup 2>/dev/null) || cdup=none
[ -z "$cdup" ] || skip "$source is not the top of a git checkout"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR="$work"

clone=$work/clone
git clone -q "$source" "$clone"
version=$(git -C "$clone" show HEAD:NEWS | sed -n '1s/^ternary-search (\([^)]*\)) .*/\1/p')
name=ternary-search-$version
# shellcheck disable=SC2120 # refuses passes them
# dist ENV...: runs the script on $clone under env ENV..., writing into
# $out (or $work/out); the status in $ran, what it left there in $built,
# the messages in $work/err.
dist() {
	rm -rf "$work/out"
	mkdir "$work/out"
	ran=0
	(cd "$work" && env "$@" sh "$script" "$clone" "${out:-$work/out}" "$cmake" >/dev/null 2>"$work/err") ||
	    ran=$?
	built=$(find "$work/out" -mindepth 1 | paste -sd ' ')
	tarball=$work/out/$name.tar.gz
}
# same WHAT: the last run wrote the plain tarball, or WHAT changed it.
same() {
	cmp -s "$work/plain.tar.gz" "$tarball" ||
	    failed "$1 changes the tarball: status $ran, $built: $(cat "$work/err")"
}

dist
if [ "$ran" != 0 ] || [ "$built" != "$tarball" ]; then
	failed "status $ran, built $built: $(cat "$work/err")"
	exit 1
fi
cp "$tarball" "$work/plain.tar.gz"
members=$(tar -tzf "$tarball" | grep -v '/$')
tracked=$(git -C "$clone" ls-files | sed "s|^|$name/|")
if [ "$members" != "$tracked" ]; then
	printf '%s\n' "$members" >"$work/members"
	failed "the tarball does not hold what git tracks: $(echo "$tracked" | diff - "$work/members" || :)"
fi
modes=$(tar -tvzf "$tarball" | awk '{ print $1 }' | sort -u | paste -sd ' ')
[ "$modes" = "-rw-r--r-- -rwxr-xr-x drwxr-xr-x" ] ||
    failed "the tarball's modes are $modes, not 0644 and 0755"
when=$(date -u -d "@$(git -C "$clone" log -1 --format=%ct)" '+%F %T')
times=$(tar -tvzf "$tarball" --full-time | TZ=UTC awk '{ print $4, $5 }' | sort -u)
[ "$times" = "$when" ] || failed "the members' times are $times, not the commit's $when"
[ -z "$(git -C "$clone" status --porcelain)" ] ||
    failed "dist changed the checkout: $(git -C "$clone" status --porcelain)"
[ $status != 0 ] || echo "ok: $name.tar.gz holds what git tracks, 0644 or 0755, at the commit's time"

out=out
dist
same "a relative output directory"
out=''
printf '* text eol=crlf\n*.cpp export-ignore\n' >"$clone/.git/info/attributes"
dist
same "the checkout's own attributes"
rm "$clone/.git/info/attributes"
# A raised version that git's index hides is not packed, nor named.
sed -i '1s/(\([^)]*\))/(9.9.9)/' "$clone/NEWS"
for flag in --assume-unchanged --skip-worktree; do
	git -C "$clone" update-index "$flag" NEWS
	dist
	same "NEWS changed and marked $flag"
	git -C "$clone" update-index "--no-${flag#--}" NEWS
done
git -C "$clone" checkout -q NEWS
[ $status != 0 ] || echo "ok: the same bytes from a relative directory, with the checkout's attributes, under index flags"

echo >>"$clone/README.md"
refuses "these tracked files differ from HEAD: README.md; commit them first"
git -C "$clone" checkout -q README.md

# NEWS as git and dpkg allow it: in CRLF, and as a symlink.
crlf=$work/crlf
git -c core.autocrlf=true clone -q "$clone" "$crlf"
saved=$clone clone=$crlf
dist
same "a clone with core.autocrlf=true"
clone=$saved
git -C "$clone" mv NEWS doc/NEWS
ln -s doc/NEWS "$clone/NEWS"
git -C "$clone" add NEWS
git -C "$clone" -c user.name=T -c user.email=t@example.org commit -q -m 'NEWS as a link'
dist
if [ "$built" != "$tarball" ] ||
    [ "$(tar -xzOf "$tarball" "$name/doc/NEWS")" != "$(git -C "$clone" show HEAD:doc/NEWS)" ]; then
	failed "NEWS as a symlink: status $ran, built $built: $(cat "$work/err")"
fi
[ $status != 0 ] || echo "ok: NEWS in CRLF, or as a symlink"

# A full disk, for the tarball, is reported with the system's reason.
on_full=$(dirname "$0")/on_full.sh
mkdir "$work/full"
if sh "$on_full" "$work/full" true 2>/dev/null; then
	out=$work/full
	dist sh "$on_full" "$work/full"
	if [ "$ran" = 0 ] || ! grep -q 'No space left on device' "$work/err"; then
		failed "a tarball on a full disk: status $ran: $(cat "$work/err")"
	fi
	[ $status != 0 ] || echo "ok: a full disk is reported"
else
	echo "no tmpfs can be mounted here: the full disk is not tried"
fi
exit $status
