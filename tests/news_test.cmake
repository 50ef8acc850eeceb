# news_test.cmake - NEWS files read into changelogs, and those refused with their line
# SPDX-License-Identifier: ISC
# Run as: cmake -DNEWS_SCRIPT=cmake/news.cmake -DWORK=dir -P news_test.cmake
cmake_minimum_required(VERSION 3.25)
set(news ${WORK}/NEWS)
set(out ${WORK}/changelog)

# Reads text as NEWS; want is the changelog, or "error: regex" for the
# message the configure must stop with.
function(check name text want)
	file(WRITE ${news} "${text}")
	file(REMOVE ${out})
	execute_process(COMMAND ${CMAKE_COMMAND} -DNEWS=${news}
		-DPACKAGE=ternary-search "-DMAINTAINER=A Builder <a@b.example>"
		-DOUT=${out} -P ${NEWS_SCRIPT}
		RESULT_VARIABLE failed ERROR_VARIABLE err)
	string(REGEX REPLACE "[ \n]+" " " err "${err}")
	if(want MATCHES "^error: (.*)")
		set(pattern "${CMAKE_MATCH_1}")
		if(NOT failed OR NOT err MATCHES "${pattern}" OR EXISTS ${out})
			message(SEND_ERROR "${name}: wanted an error matching "
				"\"${pattern}\", got \"${err}\"")
		endif()
		return()
	endif()
	if(failed)
		message(SEND_ERROR "${name}: refused: ${err}")
		return()
	endif()
	file(READ ${out} got)
	if(NOT got STREQUAL want)
		message(SEND_ERROR "${name}: wrote\n${got}\nwanted\n${want}")
	endif()
endfunction()

set(sig "\n\n -- A Builder <a@b.example>  ")
check("two entries, items continued and apart, CMake's list characters kept"
"ternary-search 1.0.0 (2026-12-20)

  * One; [two] \\\\three.
    Continued.

  * After an empty line.

ternary-search 0.9.0 (2026-02-28)

  * Older.
"
"ternary-search (1.0.0) unstable; urgency=medium

  * One; [two] \\\\three.
    Continued.

  * After an empty line.${sig}Sun, 20 Dec 2026 00:00:00 +0000

ternary-search (0.9.0) unstable; urgency=medium

  * Older.${sig}Sat, 28 Feb 2026 00:00:00 +0000
")
check("no newline at the end keeps the last item"
"ternary-search 1.0.0 (2026-12-20)\n\n  * One.\n  * Last."
"ternary-search (1.0.0) unstable; urgency=medium\n\n  * One.\n  * Last.${sig}Sun, 20 Dec 2026 00:00:00 +0000\n")
check("empty lines at the end are dropped"
"ternary-search 1.0.0 (2026-12-20)\n\n  * One.\n\n\n"
"ternary-search (1.0.0) unstable; urgency=medium\n\n  * One.${sig}Sun, 20 Dec 2026 00:00:00 +0000\n")

check("empty" "" "error: NEWS holds no entry")
check("empty line first" "\nternary-search 1.0.0 (2026-12-20)\n\n  * One.\n"
	"error: NEWS line 1 is not understood")
check("another program's heading" "other 1.0.0 (2026-12-20)\n\n  * One.\n"
	"error: NEWS line 1 is not understood")
check("no empty line after the heading"
	"ternary-search 1.0.0 (2026-12-20)\n  * One.\n"
	"error: NEWS line 2 is not understood")
check("an item not indented"
	"ternary-search 1.0.0 (2026-12-20)\n\n  * One.\n* Two.\n"
	"error: NEWS line 4 is not understood: \\* Two\\.")
check("a continuation after an empty line"
	"ternary-search 1.0.0 (2026-12-20)\n\n  * One.\n\n    Two.\n"
	"error: NEWS line 5 is not understood")
check("a continuation first"
	"ternary-search 1.0.0 (2026-12-20)\n\n    One.\n"
	"error: NEWS line 3 is not understood")
check("an entry without items"
	"ternary-search 1.0.0 (2026-12-20)\n\nternary-search 0.9.0 (2026-11-01)\n\n  * One.\n"
	"error: NEWS line 3: the entry above has no items")
check("a date that is none"
	"ternary-search 1.0.0 (2026-12-20)\n\n  * One.\n\nternary-search 0.9.0 (2026-13-40)\n\n  * Two.\n"
	"error: NEWS line 5: \"2026-13-40\" is not a date")
