#!/bin/sh
# page.sh SKIP PAGE - the manual page as mandoc reads it: nothing to warn of
# SPDX-License-Identifier: ISC
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
[ -z "$1" ] || skip "$1"
command -v mandoc >/dev/null 2>&1 || skip "no mandoc here (Debian's mandoc): the page is not linted"
mandoc -T lint -W warning "$2"
echo "ok: mandoc finds nothing to warn of in the page"
