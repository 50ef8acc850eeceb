#!/bin/sh
# dist.sh SKIP DIST-SCRIPT SOURCE CMAKE - the source tarball of a clone of SOURCE's commit, and its refusals
# SPDX-License-Identifier: ISC
#
# Makes the tarball of a clone, checks its name, members, modes and times
# and that the clone is left as it was; that the builder's compressors
# and git settings change no byte; that git's index flags cannot make the
# name and the content differ; then the refusals.
set -eu
# shellcheck source=refusals.sh
. "$(dirname "$0")/refusals.sh"
runner=dist me=dist.sh
[ -z "$1" ] || skip "$1"
script=$2 source=$3 cmake=$4
command -v git >/dev/null 2>&1 || skip "no git here (Debian's git)"
git -C "$source" rev-parse --verify -q HEAD >/dev/null 2>&1 ||
    skip "$source is not a git checkout with a commit"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clone=$work/clone
git clone -q "$source" "$clone"
version=$(git -C "$clone" show HEAD:NEWS | sed -n '1s/^ternary-search (\([^)]*\)) .*/\1/p')
name=ternary-search-$version
tarball=$work/out/$name.tar.gz

# dist ENV...: runs the script on the clone under env ENV..., writing into
# $work/out; the status in $ran, what it left there in $built, the
# messages in $work/err.
dist() {
	rm -rf "$work/out"
	mkdir "$work/out"
	ran=0
	env "$@" sh "$script" "$clone" "$work/out" "$cmake" >/dev/null 2>"$work/err" || ran=$?
	built=$(find "$work/out" -mindepth 1 | paste -sd ' ')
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

printf '[tar]\n\tumask = 0002\n[core]\n\tautocrlf = true\n' >"$work/gitconfig"
git init -q "$work/other"
git -C "$work/other" -c user.name=Other -c user.email=other@example.org \
    commit -q --allow-empty -m other
mkdir -p "$clone/.git/info"
printf '* text eol=crlf\n*.cpp export-ignore\n' >"$clone/.git/info/attributes"
for variation in GZIP=-1 GZIP=--rsyncable "TAR_OPTIONS=--mtime=@0" \
    GIT_CONFIG_GLOBAL="$work/gitconfig" GIT_DIR="$work/other/.git" TMPDIR=.; do
	dist "$variation"
	cmp -s "$work/plain.tar.gz" "$tarball" ||
	    failed "$variation changes the tarball: status $ran, $built: $(cat "$work/err")"
done
rm "$clone/.git/info/attributes"
[ $status != 0 ] || echo "ok: the same bytes under the compressors, tar, git's settings and GIT_DIR"

# A raised version that git's index hides is not packed, nor named.
sed -i '1s/(\([^)]*\))/(9.9.9)/' "$clone/NEWS"
for flag in --assume-unchanged --skip-worktree; do
	git -C "$clone" update-index "$flag" NEWS
	dist
	cmp -s "$work/plain.tar.gz" "$tarball" ||
	    failed "with NEWS changed and marked $flag, dist wrote $built: $(cat "$work/err")"
	git -C "$clone" update-index "--no-${flag#--}" NEWS
done
git -C "$clone" checkout -q NEWS
[ $status != 0 ] || echo "ok: the tarball is named from the commit it packs"

echo >>"$clone/README.md"
refuses "these tracked files differ from HEAD: README.md; commit them first"
git -C "$clone" checkout -q README.md
mkdir "$work/bin"
for f in /usr/bin/* /bin/*; do
	[ "${f##*/}" = git ] || [ -e "$work/bin/${f##*/}" ] || ln -s "$f" "$work/bin/"
done
refuses "git is missing; dist.sh needs Debian's git" PATH="$work/bin"
exported=$work/exported
mkdir "$exported"
git -C "$clone" archive HEAD | tar -xf - -C "$exported"
clone=$exported
refuses "$exported is not a git checkout that git will read: " GIT_CEILING_DIRECTORIES="$work"
exit $status
