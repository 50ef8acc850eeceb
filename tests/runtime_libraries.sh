#!/bin/sh
# runtime_libraries.sh PROGRAM - fails unless the C library is all PROGRAM needs at run time
# SPDX-License-Identifier: ISC
# The C library is libc.so.6 and its dynamic loader, the program's
# interpreter, which holds the stack protector's guard on some
# architectures (__stack_chk_guard on ARM, MIPS, PowerPC).
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 1 PROGRAM "$@"
fixture "$1"
loader=$(readelf -l "$1" | sed -n 's|.*Requesting program interpreter: .*/\(.*\)\]$|\1|p')
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "needs: $(echo "$needed" | paste -sd ' '); the loader is ${loader:-none}"
echo "$needed" | grep -qx libc.so.6 || failed "the C library, libc.so.6, is not among them"
others=$(echo "$needed" | { grep -vx -e libc.so.6 -e "${loader:-libc.so.6}" || :; } | paste -sd ' ')
[ -z "$others" ] || failed "more than the C library: $others"
