#!/bin/sh
# web.sh CHROMIUM NODE WEB-DIR RUNNER PROGRAM SCREENSHOT MODULES - the page in Chromium
# SPDX-License-Identifier: ISC
# web.js says what it checks; the inputs are those inputs.sh writes.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 7 "CHROMIUM NODE WEB-DIR RUNNER PROGRAM SCREENSHOT MODULES" "$@"
chromium=$1 node=$2
shift 2
for f in "$chromium" "$node" "$1" "$2" "$3" "$5"; do
	fixture "$f"
done
mkdir "$work/inputs"
sh "$(dirname "$0")/inputs.sh" "$work/inputs" >"$work/names" || broken "inputs.sh failed"
"$node" "$(dirname "$0")/web.js" "$chromium" "$@" "$work/inputs" "$work/names" ||
    failed "the page's runs in Chromium"
