#!/bin/sh
# hardening.sh PROGRAM - fails unless PROGRAM shows Debian's default hardening
# SPDX-License-Identifier: ISC
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 1 PROGRAM "$@"
fixture "$1"
needs readelf binutils "the hardening is not read"
missing=$(unhardened "$1")
if [ -n "$missing" ]; then
	failed "the program lacks: $(printf '%s\n' "$missing" | paste -sd ';' | sed 's/;/; /g')"
else
	echo "ok: fortified, read-only relocations, position-independent, bound at start," \
	    "stack protector"
fi
