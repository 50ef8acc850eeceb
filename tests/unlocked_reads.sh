#!/bin/sh
# unlocked_reads.sh PROGRAM - fails if PROGRAM reads its input a locked character at a time
# SPDX-License-Identifier: ISC
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 1 PROGRAM "$@"
fixture "$1"
locking=$(readelf -W --dyn-syms "$1" | awk '{ sub(/@.*/, "", $8); print $8 }' |
    { grep -Ex 'getc|fgetc|_IO_getc|getchar' || :; } | paste -sd ' ')
if [ -n "$locking" ]; then
	failed "reads with the locking $locking"
else
	echo "ok: no locking getc, fgetc or getchar"
fi
