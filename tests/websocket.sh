#!/bin/sh
# websocket.sh NODE - the WebSocket client that drives Firefox, against a server of the test's
# SPDX-License-Identifier: ISC
# websocket.js says what it checks.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
arguments 1 NODE "$@"
fixture "$1"
"$1" "$(dirname "$0")/websocket.js" || failed "the WebSocket client"
