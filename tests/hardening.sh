#!/bin/sh
# hardening.sh SKIP PROGRAM - fails unless PROGRAM shows the release hardening
# SPDX-License-Identifier: ISC
# A non-empty SKIP says why this build does not carry it.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
[ -z "$1" ] || skip "$1"
program=$2
# holds WHAT READELF-OPTION PATTERN: readelf's view of the program holds PATTERN.
holds() {
	if readelf -W "$2" "$program" | grep -Eq "$3"; then
		echo "ok: $1"
	else
		echo "missing: $1"
		status=1
	fi
}
holds "fortified vfprintf (__vfprintf_chk)" --dyn-syms ' __vfprintf_chk'
holds "read-only relocations (a GNU_RELRO segment)" -l GNU_RELRO
holds "position-independent executable (type DYN)" -h 'Type: +DYN'
holds "symbols bound at start (BIND_NOW)" -d '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW'
exit $status
