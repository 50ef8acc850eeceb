#!/bin/sh
# on_full.sh DIR COMMAND... - COMMAND in a mount namespace of its own, where DIR is a full tmpfs
# SPDX-License-Identifier: ISC
# Root mounts it; anyone else in a user namespace.  Status 77 where neither can.
set -eu
if [ "$1" != --inside ]; then
	if unshare -rm true 2>/dev/null; then ns=-rm; else ns=-m; fi
	exec unshare $ns sh "$0" --inside "$@"
fi
mount -t tmpfs -o size=256k tmpfs "$2" || exit 77
dd if=/dev/zero of="$2/fill" bs=4k 2>/dev/null || :
shift 2
exec "$@"
