#!/bin/sh
# close_failure.sh [--reason WHY] PROGRAM [EMULATOR...] - fails unless PROGRAM, run by EMULATOR
# where there is one, reports a write that only the close refuses, with the C library's reason
# for EIO, WHY (glibc's "Input/output error" unless said)
# SPDX-License-Identifier: ISC
# A file system may refuse a write only when the file is closed, as NFS does
# with EIO.  strace makes the close(2) of standard output fail so, found
# among the program's closes (the loader's first, and an emulator's) by
# tracing a run; qemu-user makes the program's close a close of its own.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
reason="Input/output error"
if [ "${1-}" = --reason ] && [ $# -ge 2 ]; then
	reason=$2
	shift 2
fi
arguments 1 "[--reason WHY] PROGRAM [EMULATOR...]" "$@"
program=$1
fixture "$program"
shift
needs strace strace "a failing close is not tried"
why=$(strace -qq -o /dev/null true 2>&1) ||
    skip "strace cannot trace a program here${why:+ ($why)}: a failing close is not tried"
printf 5 | "$@" "$program" >"$work/want"
# LeakSanitizer, in a sanitizers' build, cannot run under ptrace.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export ASAN_OPTIONS
printf 5 | strace -qq -o "$work/trace" -e trace=close "$@" "$program" >/dev/null
nth=$(grep -n -m 1 '^close(1)' "$work/trace" | cut -d: -f1)
[ -n "$nth" ] || fatal "the program does not close standard output: $(cat "$work/trace")"
ran=0
printf 5 | strace -qq -o /dev/null -e trace=close -e "inject=close:error=EIO:when=$nth" \
    "$@" "$program" >"$work/out" 2>"$work/err" || ran=$?
err=$(cat "$work/err")
if [ "$ran" != 1 ] ||
    [ "$err" != "ternary-search: cannot write standard output: $reason" ]; then
	failed "with the close of standard output failing: status $ran, and: $err"
fi
# The write itself arrived: only the close failed.
cmp -s "$work/want" "$work/out" || failed "the output is not the whole trace"
[ $status != 0 ] || echo "ok: a close that fails is reported, with its reason"
