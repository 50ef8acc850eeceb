#!/bin/sh
# model.sh NODE RUNNER PROGRAM - the trace's model that the page draws from, under node
# SPDX-License-Identifier: ISC
# model.js says what it checks.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 3 "NODE RUNNER PROGRAM" "$@"
for f in "$@"; do
	fixture "$f"
done
"$1" "$(dirname "$0")/model.js" "$(dirname "$0")/../web/trace.mjs" "$2" "$3" ||
    failed "the trace's model"
