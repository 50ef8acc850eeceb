#!/bin/sh
# dist.sh SOURCE OUT CMAKE - writes the release source tarball of the git checkout SOURCE into OUT
# SPDX-License-Identifier: ISC
#
# The tarball holds exactly the files git tracks at HEAD, under NAME-VERSION/,
# with the commit's time on every file, and is named NAME-VERSION.tar.gz
# from NEWS in that commit, read by news.cmake as configure reads it, so
# that its name and its content come from one commit.  It is refused while a tracked file
# differs from HEAD.  git archive runs in a bare clone made without a
# template, which no attribute file of the checkout's own
# (info/attributes) reaches, and with the builder's settings that would
# change the bytes overridden: modes, line ends, attributes and the
# compressor.  Only the checkout's own repository is read, whatever
# GIT_DIR and the like name.
set -eu
source=$1 out=$2 cmake=$3
# shellcheck source=release.sh
. "$(dirname "$0")/release.sh"

need git git gzip
# The names git itself lists as the repository's; none holds a space.
for var in $(git rev-parse --local-env-vars); do
	unset "$var"
done

top=$(git -C "$source" rev-parse --show-toplevel 2>&1) ||
    fail "$source is not a git checkout that git will read: $top"
[ "$(cd "$top" && pwd -P)" = "$(cd "$source" && pwd -P)" ] ||
    fail "$source is not the top of a git checkout, but inside $top; the source tarball is made from one"
commit=$(git -C "$source" rev-parse --verify HEAD)
changed=$(git -C "$source" diff --name-only HEAD -- | paste -sd ' ')
[ -z "$changed" ] ||
    fail "these tracked files differ from HEAD: $changed; commit them first"

make_work
git -C "$source" show "$commit:NEWS" >"$work/NEWS"
if ! news=$("$cmake" -Dnews="$work/NEWS" -P "$(dirname "$0")/news.cmake" 2>&1); then
	fail "NEWS at HEAD, which names the tarball, is refused: $news"
fi
# shellcheck disable=SC2086 # its words: name, version, date
set -- $news
prefix=$1-$2
git clone -q --bare --template= -- "$source" "$work/repo.git"
tarball=$out/$prefix.tar.gz
partial=$(mktemp "$tarball.XXXXXX")
chmod 644 "$partial"
GIT_ATTR_NOSYSTEM=1 git -C "$work/repo.git" \
    -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
    -c core.attributesFile=/dev/null -c "tar.tar.gz.command=gzip -cn" \
    archive --format=tar.gz "--prefix=$prefix/" -o "$partial" "$commit"
mv -f "$partial" "$tarball"
partial=
