# shellcheck shell=bash
# .ci/lib.sh - sourced by each leg: its steps, failures, quiet commands, test runs and jobs
# SPDX-License-Identifier: ISC
# A leg is a script that runs by itself from the top of a checkout, on a machine that has the
# Debian packages its "# Debian packages" lines name (.ci/run makes such a machine).
set -eEuo pipefail
cd "$(dirname "$0")/.."
leg=$(basename "$0") release="Debian $(cut -d. -f1 /etc/debian_version)" started=$SECONDS
step() { printf '=== %s: %s: %s (at %d s)\n' "$release" "$leg" "$*" $((SECONDS - started)); }
fail() {
	trap - ERR
	echo "FAILED in leg $leg on $release: $*" >&2
	exit 1
}
trap 'fail "status $? of: $BASH_COMMAND"' ERR
# What the leg makes, and what its tools leave in TMPDIR, goes at its end, with its background
# jobs; HUP, INT and TERM end it as 128 + the signal.
work=$(mktemp -d) jobs=() names=()
cleanup() {
	local job n=0
	trap - ERR
	for job in "${jobs[@]}"; do kill -TERM -- "-$job" 2>/dev/null || :; done
	for job in "${jobs[@]}"; do
		while kill -0 -- "-$job" 2>/dev/null && [ $((n += 1)) -le 20 ]; do sleep 0.1; done
		kill -KILL -- "-$job" 2>/dev/null || :
	done
	wait 2>/dev/null || :
	rm -rf --one-file-system "$work"
}
trap cleanup EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
chmod 755 "$work"
mkdir -m 1777 "$work/tmp"
export TMPDIR=$work/tmp
# declared LEG WHAT N: the words of LEG's lines "# Debian WHAT: ..." and "# Debian N WHAT: ...",
# where the packages build and tests stand for those that build and test the project.
declared() {
	sed -n "s/^# Debian \($3 \)\{0,1\}$2: //p" ".ci/$1" | tr ' ' '\n' |
	    sed -e 's/^build$/cmake ninja-build g++ gzip git/' \
	    -e 's/^tests$/libgtest-dev binutils dpkg-dev git lintian mandoc mount/' | tr ' ' '\n' | sort -u
}
# q COMMAND...: the external COMMAND, quiet unless it fails.
q() {
	local log
	log=$(mktemp -p "$work")
	"$@" >"$log" 2>&1 || { tail -n 100 "$log" >&2; fail "$*"; }
}
# all_run SKIP COMMAND...: ctest or a workflow; every test runs and passes, but those whose
# names match the pattern SKIP, which may be skipped.
all_run() {
	local log skipped may_skip=$1
	shift
	log=$(mktemp -p "$work")
	"$@" >"$log" 2>&1 || { tail -n 100 "$log" >&2; fail "$*"; }
	grep -a 'tests passed' "$log" || fail "no tests in: $*"
	skipped=$(sed -n 's/^\s*[0-9]* - \(.*\) (\(Skipped\|Not Run\|Disabled\))$/\1/p' "$log" |
	    { grep -Ev "$may_skip" || :; } | paste -sd ' ')
	[ -z "$skipped" ] ||
	    { grep -a -i -A1 'skipped' "$log" >&2; fail "tests did not run: $skipped, in: $*"; }
}
# tree DIR SKIP LABELS CMAKE-OPTION...: DIR configured, strict, built, and tested but for the
# tests whose labels match LABELS; those matching SKIP may be skipped.
tree() {
	q cmake -S . -B "$1" -G Ninja --fresh -DTERNARY_SEARCH_STRICT=ON "${@:4}"
	q cmake --build "$1"
	all_run "$2" ctest --test-dir "$1" -LE "$3" -j 4 --output-on-failure --timeout 300
}
# gtest DIR CMAKE-OPTION...: GoogleTest built from source and installed in DIR/usr.
gtest() {
	q cmake -S /usr/src/googletest -B "$1" -G Ninja --fresh -DBUILD_GMOCK=OFF \
	    -DCMAKE_INSTALL_PREFIX="$1/usr" "${@:2}"
	q cmake --build "$1" --target install
}
# background NAME COMMAND...: COMMAND in the background, in a process group of its own, its
# output in $work/NAME.log; reap waits for all, and fails unless all passed.
background() {
	set -m
	"${@:2}" >"$work/$1.log" 2>&1 &
	set +m
	jobs+=($!) names+=("$1")
}
reap() {
	local i failed=()
	for i in "${!jobs[@]}"; do
		wait "${jobs[$i]}" || failed+=("${names[$i]}")
	done
	jobs=()
	if [ ${#failed[@]} != 0 ]; then
		for i in "${failed[@]}"; do tail -n 60 "$work/$i.log"; done
		fail "${failed[*]} failed"
	fi
	names=()
}
