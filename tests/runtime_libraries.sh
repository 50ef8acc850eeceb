#!/bin/sh
# runtime_libraries.sh - fails unless libc is all the program needs at run time
# SPDX-License-Identifier: ISC
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
echo "needs:" $needed
[ "$(echo $needed)" = libc.so.6 ]
