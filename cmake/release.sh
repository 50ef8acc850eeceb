# shellcheck shell=sh
# release.sh - sourced by the release scripts: their messages, tools, environment and clean-up
# SPDX-License-Identifier: ISC
#
# Nothing of the builder's reaches the output through the compressors or
# tar: the variables they read for options are cleared.  make_work makes
# the temporary directory $work, absolute whatever TMPDIR says, and points
# TMPDIR there, so that what the tools leave goes with it.  $work and the
# file $partial, an output while it is being written, are removed when
# the script exits, and on HUP, INT or TERM, which then end it as they
# would have.
me=$(basename "$0")
export LC_ALL=C
umask 022
unset GZIP GZIP_OPT BZIP BZIP2 XZ_OPT XZ_DEFAULTS ZSTD_CLEVEL ZSTD_NBTHREADS \
    TAR_OPTIONS POSIXLY_CORRECT DPKG_DEB_COMPRESSOR_TYPE \
    DPKG_DEB_COMPRESSOR_LEVEL DPKG_DEB_THREADS_MAX

fail() {
	echo "$me: $*" >&2
	exit 1
}

# need PACKAGE TOOL...: fails unless every TOOL is on PATH, naming PACKAGE.
need() {
	need_from=$1
	shift
	for tool; do
		command -v "$tool" >/dev/null 2>&1 ||
		    fail "$tool is missing; $me needs Debian's $need_from"
	done
}

work='' partial=''
cleanup() {
	rm -rf "$work"
	if [ -n "$partial" ]; then
		rm -f "$partial"
	fi
}
trap cleanup EXIT
# shellcheck disable=SC2064 # each trap names its own signal
for sig in HUP INT TERM; do
	trap "cleanup; trap - $sig EXIT; kill -$sig \$\$" "$sig"
done

make_work() {
	if ! work=$(mktemp -d) || ! work=$(cd "$work" && pwd -P); then
		fail "cannot make a temporary directory"
	fi
	export TMPDIR="$work"
}
