#!/bin/sh
# page.sh SKIP PAGE - the manual page as mandoc reads it: nothing to warn of
# SPDX-License-Identifier: ISC
set -eu
if [ -n "$1" ]; then
	echo "skipped: $1"
	exit 77
fi
if ! command -v mandoc >/dev/null 2>&1; then
	echo "skipped: no mandoc here (Debian's mandoc): the page is not linted"
	exit 77
fi
mandoc -T lint -W warning "$2"
echo "ok: mandoc finds nothing to warn of in the page"
