#!/bin/sh
# runtime_libraries.sh SKIP PROGRAM - fails unless libc is all PROGRAM needs at run time
# SPDX-License-Identifier: ISC
# A non-empty SKIP says why the promise does not hold for this build.
set -eu
if [ -n "$1" ]; then
	echo "skipped: $1"
	exit 77
fi
needed=$(readelf -d "$2" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | paste -sd ' ')
echo "needs: $needed"
[ "$needed" = libc.so.6 ]
