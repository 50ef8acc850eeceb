#!/bin/sh
# dist.sh SOURCE OUT CMAKE - the release source tarball of the git checkout SOURCE, into OUT
# SPDX-License-Identifier: ISC
# It is named from NEWS in HEAD, as configure reads it, and made from a clone, which no
# attribute of the checkout's own reaches; git reads no configuration of the builder's.
set -eu
if [ "${1-}" != --clean ]; then
	exec env -i PATH="$PATH" LC_ALL=C GIT_CONFIG_NOSYSTEM=1 sh "$0" --clean "$@"
fi
source=$2 out=$(cd "$3" && pwd) cmake=$4 news_cmake=$(dirname "$0")/news.cmake
umask 022
work=$(mktemp -d "$out/.dist.XXXXXX")
trap 'rm -rf "$work"' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
git clone -q --template= -- "$source" "$work/tree"
changed=$(git -C "$source" diff --name-only HEAD -- | paste -sd ' ')
if [ -n "$changed" ]; then
	echo "dist.sh: these tracked files differ from HEAD: $changed; commit them first" >&2
	exit 1
fi
news=$("$cmake" -Dnews="$work/tree/NEWS" -P "$news_cmake" 2>&1) ||
    { echo "dist.sh: $news" >&2; exit 1; }
# shellcheck disable=SC2086 # its words: name, version, date
set -- $news
git -C "$work/tree" -c tar.umask=0022 -c "tar.tar.gz.command=gzip -cn" \
    archive --format=tar.gz "--prefix=$1-$2/" -o "$work/$1-$2.tar.gz" HEAD
mv -f "$work/$1-$2.tar.gz" "$out/"
