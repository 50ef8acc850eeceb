#!/bin/sh
# hardening.sh SKIP PROGRAM COMPILER-ID - fails unless PROGRAM shows the release hardening
# SPDX-License-Identifier: ISC
# A non-empty SKIP says why this build does not carry it.
if [ -n "$1" ]; then
	echo "skipped: $1"
	exit 77
fi
shift
status=0
check() {
	if eval "$2"; then
		echo "ok: $1"
	else
		echo "missing: $1"
		status=1
	fi
}
# glibc fortifies printf in C++ only with g++'s __builtin_va_arg_pack.
if [ "$2" = GNU ]; then
	check "fortified printf (__printf_chk)" \
	    "readelf -W --dyn-syms '$1' | grep -q ' __printf_chk'"
fi
check "read-only relocations (a GNU_RELRO segment)" \
    "readelf -W -l '$1' | grep -q GNU_RELRO"
check "position-independent executable (type DYN)" \
    "readelf -W -h '$1' | grep -Eq 'Type: +DYN'"
exit $status
