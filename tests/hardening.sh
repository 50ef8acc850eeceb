#!/bin/sh
# hardening.sh SKIP PROGRAM - fails unless PROGRAM shows the release hardening
# SPDX-License-Identifier: ISC
# A non-empty SKIP says why this build does not carry it.
set -eu
if [ -n "$1" ]; then
	echo "skipped: $1"
	exit 77
fi
program=$2
status=0
# check WHAT READELF-OPTION PATTERN: readelf's view of the program holds PATTERN.
check() {
	if readelf -W "$2" "$program" | grep -Eq "$3"; then
		echo "ok: $1"
	else
		echo "missing: $1"
		status=1
	fi
}
check "fortified vfprintf (__vfprintf_chk)" --dyn-syms ' __vfprintf_chk'
check "read-only relocations (a GNU_RELRO segment)" -l GNU_RELRO
check "position-independent executable (type DYN)" -h 'Type: +DYN'
check "symbols bound at start (BIND_NOW)" -d '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW'
exit $status
