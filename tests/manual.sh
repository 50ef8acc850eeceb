#!/bin/sh
# manual.sh PAGE - the manual page as mandoc reads it: nothing to warn of
# SPDX-License-Identifier: ISC
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 1 PAGE "$@"
fixture "$1"
needs mandoc mandoc "the page is not linted"
if warned=$(mandoc -T lint -W warning "$1" 2>&1); then
	echo "ok: mandoc finds nothing to warn of in the page"
else
	failed "mandoc warns of the page: $warned"
fi
