#!/bin/sh
# dist.sh SOURCE TARBALL PREFIX - writes the release source tarball from the git checkout SOURCE
# SPDX-License-Identifier: ISC
#
# The tarball holds exactly the files git tracks at HEAD, under PREFIX/,
# with the commit's time on every file.  git archive runs in a bare clone
# made without a template, which no attribute file of the checkout's own
# (info/attributes) reaches, and with the builder's settings that would
# change the bytes overridden: modes, line ends, attributes and the
# compressor.
set -eu
source=$1 tarball=$2 prefix=$3
me=$(basename "$0")

if ! top=$(git -C "$source" rev-parse --show-toplevel 2>&1); then
	echo "$me: $source is not a git checkout that git will read: $top" >&2
	exit 1
fi
if [ "$(cd "$top" && pwd -P)" != "$(cd "$source" && pwd -P)" ]; then
	echo "$me: $source is not the top of a git checkout, but inside $top; the source tarball is made from one" >&2
	exit 1
fi
commit=$(git -C "$source" rev-parse --verify HEAD)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q --bare --template= -- "$source" "$work/repo.git"
GIT_ATTR_NOSYSTEM=1 git -C "$work/repo.git" \
    -c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf \
    -c core.attributesFile=/dev/null -c "tar.tar.gz.command=gzip -cn" \
    archive --format=tar.gz "--prefix=$prefix/" -o "$tarball" "$commit"
