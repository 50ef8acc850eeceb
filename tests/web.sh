#!/bin/sh
# web.sh CHROMIUM FIREFOX NODE WEB-DIR RUNNER PROGRAM SCREENSHOT MODULES - the page in a browser
# SPDX-License-Identifier: ISC
# The part is the engine, chromium or firefox, each browser driven as web.js says; the inputs
# are those inputs.sh writes.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 8 "CHROMIUM FIREFOX NODE WEB-DIR RUNNER PROGRAM SCREENSHOT MODULES" "$@"
case $part in
chromium) browser=$1 ;;
firefox) browser=$2 ;;
*) no_part ;;
esac
node=$3
shift 3
for f in "$browser" "$node" "$1" "$2" "$3" "$5"; do
	fixture "$f"
done
mkdir "$work/inputs"
sh "$(dirname "$0")/inputs.sh" "$work/inputs" >"$work/names" || broken "inputs.sh failed"
"$node" "$(dirname "$0")/web.js" "$part" "$browser" "$@" "$work/inputs" "$work/names" ||
    failed "the page's runs in $part"
