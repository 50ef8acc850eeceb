#!/bin/sh
# page.sh PAGE - the manual page as mandoc reads it: nothing to warn of
# SPDX-License-Identifier: ISC
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
needs mandoc mandoc "the page is not linted"
mandoc -T lint -W warning "$1"
echo "ok: mandoc finds nothing to warn of in the page"
