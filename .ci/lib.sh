# shellcheck shell=bash
# .ci/lib.sh - sourced by the driver and the legs: steps, failures, commands, test runs, jobs
# SPDX-License-Identifier: ISC
# A leg is a script that runs by itself from the top of a checkout, on a machine that has the
# Debian packages its "# Debian packages" lines name (.ci/run makes such a machine).
set -eEuo pipefail
cd "$(dirname "$0")/.."
top=$PWD
# The release is the driver's name for it, or where a leg runs by itself, the system's number,
# or unstable.
case $(cat /etc/debian_version) in
*sid*) release_number=unstable ;;
*) release_number=$(cut -d. -f1 /etc/debian_version) ;;
esac
leg=$(basename "$0") release=${CI_RELEASE:-Debian $release_number}
started=$SECONDS
# The jobs at once in a build and the tests at once in a ctest run; and where
# .ci/system/foreign names, for the cross leg, each architecture whose C library the archive
# cannot serve, with apt's reason.
# shellcheck disable=SC2034 # for the scripts that source this
parallel=$(nproc) unserved=/root/unserved
step() { printf '=== %s: %s: %s (at %d s)\n' "$release" "$leg" "$*" $((SECONDS - started)); }
fail() {
	trap - ERR
	echo "FAILED in $leg on $release: $*" >&2
	exit 1
}
trap 'fail "status $? of: $BASH_COMMAND"' ERR
# What the script makes, and what its tools leave in TMPDIR, goes at its end, with its
# background jobs; HUP, INT and TERM end it as 128 + the signal, saying so.  A leg that would
# pass fails if anything is left in TMPDIR: no test may leave a file behind.
work=$(mktemp -d) jobs=() names=() failed=()
cleanup() {
	local ended=$? job n=0 left
	trap - ERR
	if [ "$ended" = 0 ] && [ "$leg" != CI ]; then
		left=$(find "$TMPDIR" -mindepth 1 -maxdepth 1 -printf '%f ')
		[ -z "$left" ] ||
		    { echo "FAILED in $leg on $release: left in TMPDIR: $left" >&2; ended=1; }
	fi
	# The driver's jobs make systems and run legs in namespaces of their own, whose mounts and
	# processes go whole with them: they get no time to clean up what the driver removes.
	if [ "$leg" = CI ]; then n=20; fi
	# Quiet: bash would report each job that it kills.
	{
		for job in "${jobs[@]}"; do kill -TERM -- "-$job" || :; done
		for job in "${jobs[@]}"; do
			while kill -0 -- "-$job" && [ $((n += 1)) -le 20 ]; do sleep 0.1; done
			kill -KILL -- "-$job" || :
		done
		wait || :
		# A Debian system is many small files, which go faster in parallel, and more at once
		# than there are cores: unlinking waits on the disk too.  Its directories five deep,
		# sixteen at a time, share the work evenly.
		find "$work" -mindepth 5 -maxdepth 5 -print0 |
		    xargs -0 -r -n 16 -P 16 rm -rf --one-file-system || :
	} 2>/dev/null
	rm -rf --one-file-system "$work"
	exit "$ended"
}
trap cleanup EXIT
for signal in HUP INT TERM; do
	# shellcheck disable=SC2064 # the signal's name and number, now
	trap "echo \"\$leg ended by SIG$signal\" >&2; exit $((128 + $(kill -l $signal)))" $signal
done
chmod 755 "$work" && mkdir -m 1777 "$work/tmp" && export TMPDIR=$work/tmp
# shellcheck source=cmake/release.sh # for installed
. cmake/release.sh
# Every list CI derives is read in a step whose status is checked, and none may be empty: a
# list that cannot be read or says nothing fails CI, naming it, rather than run nothing.
# readme_packages N: the packages of the Nth "apt-get install" of README.md, which tells users
# what builds and tests the project.
readme_packages() {
	local lines words
	lines=$(sed -e ':more' -e '/\\$/{N;s/\\\n//;b more' -e '}' README.md |
	    sed -n 's/^ *apt-get install //p') || fail "cannot read README.md's apt-get lines"
	words=$(printf '%s\n' "$lines" | sed -n "$1p")
	[ -n "$words" ] || fail "README.md has no apt-get install line $1"
	printf '%s\n' "$words"
}
# declared VAR LEG WHAT N: the array VAR, the words of LEG's lines "# Debian WHAT: ..." and
# "# Debian N WHAT: ...", where build, tests, wasi and browser stand for README's packages that
# build the project, test it, build it for WebAssembly and show its web page.
declared() {
	local -n words=$1
	local lines word split
	lines=$(sed -n "s/^# Debian \($4 \)\{0,1\}$3: //p" ".ci/$2") || fail "cannot read .ci/$2"
	words=()
	for word in $lines; do
		case $word in
		build) word=$(readme_packages 1) ;;
		tests) word=$(readme_packages 2) ;;
		wasi) word=$(readme_packages 3) ;;
		browser) word=$(readme_packages 4) ;;
		esac
		read -r -a split <<<"$word"
		words+=("${split[@]}")
	done
	[ ${#words[@]} != 0 ] ||
	    fail "no $3 for Debian $4 in .ci/$2: its lines \"# Debian $3: ...\""
	mapfile -t words < <(printf '%s\n' "${words[@]}" | sort -u)
}
# q COMMAND...: the external COMMAND, quiet unless it fails or CMake warns in it; its output in
# the file $log.
q() {
	log=$(mktemp -p "$work")
	"$@" >"$log" 2>&1 || { tail -n 100 "$log" >&2; fail "$*"; }
	! grep -a -q '^CMake [A-Za-z ]*Warning' "$log" ||
	    { grep -a -A 8 '^CMake [A-Za-z ]*Warning' "$log" >&2; fail "CMake warns in: $*"; }
}
# all_run SKIP COMMAND...: ctest or a workflow; every test runs and passes, but those whose
# names match the pattern SKIP, which may be skipped.
all_run() {
	local skipped may_skip=$1
	shift
	q "$@"
	grep -a 'tests passed' "$log" || fail "no tests in: $*"
	skipped=$(sed -n 's/^\s*[0-9]* - \(.*\) (\(Skipped\|Not Run\|Disabled\))$/\1/p' "$log" |
	    { grep -Ev "$may_skip" || :; } | paste -sd ' ')
	[ -z "$skipped" ] ||
	    { grep -a -i -A1 'skipped' "$log" >&2; fail "tests did not run: $skipped, in: $*"; }
	while read -r skipped; do
		grep -q "^	$skipped: " "$log" || fail "$* gives no reason for $skipped"
	done < <(sed -n 's/^\s*[0-9]* - \(.*\) (Skipped)$/\1/p' "$log")
}
# tests DIR SKIP LABELS ARG...: tree's tests, $parallel at once.
tests() {
	all_run "$2" ctest --test-dir "$1" -LE "$3" -j "$parallel" --output-on-failure "${@:4}"
}
# tree DIR SKIP LABELS CMAKE-OPTION...: DIR configured, strict, built, and tested but for the
# tests whose labels match LABELS; those matching SKIP may be skipped.
tree() {
	q cmake -S . -B "$1" -G Ninja --fresh -DTERNARY_SEARCH_STRICT=ON "${@:4}"
	q cmake --build "$1" --parallel "$parallel"
	tests "$1" "$2" "$3"
}
# runs DIR PROGRAM...: in DIR/NAME the output, messages and status of the run on a pipe of
# each input that tests/inputs.sh names (0x1A, Windows' end of text, among them), in DIR/full
# those of a run whose output is /dev/full, and in DIR/rest those of a run on a seekable file
# larger than stdio's buffers, then what the next reader of the file gets, in one line.
runs() {
	local name names
	mkdir "$1" "$1.inputs"
	sh tests/inputs.sh "$1.inputs" >"$1.names" || fail "tests/inputs.sh"
	mapfile -t names <"$1.names"
	[ ${#names[@]} -gt 20 ] || fail "tests/inputs.sh names no case of tests/inputs"
	for name in "${names[@]}"; do
		# shellcheck disable=SC2002 # a pipe, not a file
		{ cat "$1.inputs/$name" | "${@:2}" 2>&1 || printf '| status %s ' "$?"; } >"$1/$name"
	done
	# shellcheck disable=SC2069 # the messages kept, the output to the full device
	{ printf 4 | "${@:2}" 2>&1 >/dev/full || printf '| status %s ' "$?"; } >"$1/full"
	printf '7 rest %s' "$(seq -s ' ' 2000)" >"$1.input"
	{ "${@:2}" 2>&1 || printf '| status %s ' "$?"; cat; } <"$1.input" >"$1/rest"
	rm -r "$1.input" "$1.inputs" "$1.names"
}
# same_runs WANT GOT WHAT: fails, naming WHAT, unless each run in the directory GOT is the same
# bytes as WANT's; shows where the first that is not first differs, and names the others.
same_runs() {
	local run differing=()
	for run in "$1"/*; do
		cmp -s "$run" "$2/${run##*/}" || differing+=("${run##*/}")
	done
	[ ${#differing[@]} != 0 ] || return 0
	sh "$top/tests/difference.sh" "$1/${differing[0]}" "$2/${differing[0]}" >&2 || :
	fail "$3: ${#differing[@]} runs differ: ${differing[*]}"
}
# background NAME COMMAND...: COMMAND in the background, in a process group of its own, its
# output in $work/NAME.log; reap_later waits for all, noting and showing those that failed,
# and reap fails unless none has.
background() {
	set -m
	"${@:2}" >"$work/$1.log" 2>&1 &
	set +m
	jobs+=($!) names+=("$1")
}
reap_later() {
	local i name
	for i in "${!jobs[@]}"; do
		name=${names[$i]}
		wait "${jobs[$i]}" || { tail -n 60 "$work/$name.log"; failed+=("$name"); }
	done
	jobs=() names=()
}
reap() {
	reap_later
	[ ${#failed[@]} = 0 ] || fail "${failed[*]} failed"
}
