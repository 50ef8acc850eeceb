# cleanup.sh - sourced by the release scripts: their temporary files go on any exit
# SPDX-License-Identifier: ISC
#
# The directory $work and the file $partial, an output while it is being
# written, are removed when the script exits, and on HUP, INT or TERM,
# which then end it as they would have.
work='' partial=''
cleanup() {
	rm -rf "$work"
	if [ -n "$partial" ]; then
		rm -f "$partial"
	fi
}
trap cleanup EXIT
# shellcheck disable=SC2064 # each trap names its own signal
for sig in HUP INT TERM; do
	trap "cleanup; trap - $sig EXIT; kill -$sig \$\$" "$sig"
done
