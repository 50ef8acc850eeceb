# skips.cmake - after a ctest run: the checks that skipped, and why
# SPDX-License-Identifier: ISC
# cmake -Dlog=FILE -P skips.cmake, where each check that skipped wrote a line "NAME: WHY".
if(EXISTS "${log}")
	file(STRINGS "${log}" lines)
	list(SORT lines)
	list(JOIN lines "\n\t" text)
	message("The tests skipped, and why:\n\t${text}")
endif()
