#!/bin/sh
# hardening.sh PROGRAM - fails unless PROGRAM shows the release hardening
# SPDX-License-Identifier: ISC
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 1 PROGRAM "$@"
program=$1
fixture "$program"
# holds WHAT READELF-OPTION PATTERN: readelf's view of the program holds PATTERN.
holds() {
	if readelf -W "$2" "$program" | grep -Eq "$3"; then
		echo "ok: $1"
	else
		failed "missing: $1"
	fi
}
holds "fortified vfprintf (__vfprintf_chk)" --dyn-syms ' __vfprintf_chk'
holds "read-only relocations (a GNU_RELRO segment)" -l GNU_RELRO
holds "position-independent executable (type DYN)" -h 'Type: +DYN'
holds "symbols bound at start (BIND_NOW)" -d '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).* NOW'
