#!/bin/sh
# tarball.sh SOURCE OUT CMAKE - the release source tarball of the git checkout SOURCE, in OUT
# SPDX-License-Identifier: ISC
# It is named from NEWS in HEAD, as configure reads it, and made from a clone, which no
# attribute of the checkout's own reaches; git reads no configuration of the builder's, but
# trusts the checkout where the builder's git does (safe.directory, sudo's SUDO_UID).
set -eu
# shellcheck source=release.sh
. "$(dirname "$0")/release.sh"
if [ "${1-}" != --clean ]; then
	command -v git >/dev/null || refuse "git is needed: apt-get install git"
	# probe GIT-ARG...: git on the checkout with no more of the builder's environment than
	# its trust reads: the configuration files' places and sudo's user.
	probe() {
		env -i PATH="$PATH" LC_ALL=C ${HOME+"HOME=$HOME"} \
		    ${XDG_CONFIG_HOME+"XDG_CONFIG_HOME=$XDG_CONFIG_HOME"} \
		    ${GIT_CONFIG_GLOBAL+"GIT_CONFIG_GLOBAL=$GIT_CONFIG_GLOBAL"} \
		    ${GIT_CONFIG_SYSTEM+"GIT_CONFIG_SYSTEM=$GIT_CONFIG_SYSTEM"} \
		    ${GIT_CONFIG_NOSYSTEM+"GIT_CONFIG_NOSYSTEM=$GIT_CONFIG_NOSYSTEM"} \
		    ${SUDO_UID+"SUDO_UID=$SUDO_UID"} git -C "$source" "$@"
	}
	source=$1
	# shellcheck disable=SC2310 # git's failure is read here
	if ! top=$(probe rev-parse --show-toplevel 2>/dev/null); then
		# Its words only where it fails: it may warn on standard error as it succeeds.
		why=$(probe rev-parse --show-toplevel 2>&1 >/dev/null) || :
		case $why in
		*"not a git repository"*) top='' ;;
		*) printf '%s\n' "$why" >&2 && exit 1 ;;
		esac
	fi
	if [ -z "$top" ] || [ "$(cd "$top" && pwd -P)" != "$(cd "$1" && pwd -P)" ]; then
		refuse "the tarball is made from a git checkout, and $1 is not the top of one"
	fi
	# A checkout that git trusts only by the builder's configuration or environment.
	gitdir=''
	env -i PATH="$PATH" GIT_CONFIG_NOSYSTEM=1 git -C "$1" rev-parse >/dev/null 2>&1 ||
	    gitdir=$(probe rev-parse --absolute-git-dir 2>/dev/null)
	clean_env=GIT_CONFIG_NOSYSTEM=1
	start_clean "$top" "$gitdir" "$@"
fi
top=$2 gitdir=$3 source=$4 out=$(cd "$5" && pwd) cmake=$6 news_cmake=$(dirname "$0")/news.cmake
work_in "$out"
# The checkout trusted as the builder's git trusts it.  git's processes on the checkout read no
# configuration from the command line, so the trust is the global configuration.
if [ -n "$gitdir" ]; then
	git config --file "$work/trust" --add safe.directory "$top"
	git config --file "$work/trust" --add safe.directory "$gitdir"
	export GIT_CONFIG_GLOBAL="$work/trust"
fi
git clone -q --template= -- "$source" "$work/tree"
changed=$(git -C "$source" diff --name-only HEAD -- | paste -sd ' ')
[ -z "$changed" ] || refuse "these tracked files differ from HEAD: $changed; commit them first"
news=$("$cmake" -Dnews="$work/tree/NEWS" -P "$news_cmake" 2>&1) || refuse "$news"
# shellcheck disable=SC2086 # its words: name, version, date
set -- $news
git -C "$work/tree" -c tar.umask=0022 -c "tar.tar.gz.command=gzip -cn" \
    archive --format=tar.gz "--prefix=$1-$2/" -o "$work/$1-$2.tar.gz" HEAD
mv -f "$work/$1-$2.tar.gz" "$out/"
