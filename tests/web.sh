#!/bin/sh
# web.sh CHROMIUM NODE WEB-DIR RUNNER PROGRAM INPUTS SCREENSHOT - the page's runs in Chromium
# SPDX-License-Identifier: ISC
# web.js says what it checks.
# shellcheck source=harness.sh
. "$(dirname "$0")/harness.sh"
chromium=$1 node=$2
shift 2
exec "$node" "$(dirname "$0")/web.js" "$chromium" "$@"
