# news.cmake - the version and the release date, read from NEWS before project()
# SPDX-License-Identifier: ISC
#
# NEWS is a Debian changelog in UTF-8.  Its first line names the package and
# the version; the first line that starts with " -- " is the newest entry's
# signature, whose date, as written, dates the release.  dpkg checks the
# rest when the package is built.  Sets news_package, news_version and
# news_date ("December 20, 2026").  Run as a script, cmake -Dnews=FILE -P
# news.cmake reads FILE and prints the three.
if(NOT DEFINED news)
	set(news "${CMAKE_CURRENT_SOURCE_DIR}/NEWS")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${news}")
# Read as bytes, for file(READ) would drop a carriage return: every
# control character but the newline, tab included, is refused.
file(READ "${news}" bytes HEX)
string(REGEX MATCHALL ".." bytes "${bytes}")
set(first -1)
foreach(code 00 01 02 03 04 05 06 07 08 09 0b 0c 0d 0e 0f
		10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 7f)
	list(FIND bytes ${code} at)
	if(at GREATER -1 AND (first EQUAL -1 OR at LESS first))
		set(first ${at})
	endif()
endforeach()
if(first GREATER -1)
	list(SUBLIST bytes 0 ${first} before)
	list(FILTER before INCLUDE REGEX "0a")
	list(LENGTH before line)
	math(EXPR line "${line} + 1")
	message(FATAL_ERROR "NEWS: line ${line} holds a control character")
endif()
file(READ "${news}" text)

string(REGEX MATCH "^[^\n]*" heading "${text}")
if(NOT heading MATCHES "^([a-z0-9][a-z0-9.+-]+) \\(([0-9]+(\\.[0-9]+)*)\\) [^;]+; ")
	message(FATAL_ERROR "NEWS must begin with a line "
		"\"NAME (VERSION) unstable; urgency=medium\", with a version "
		"of numbers and dots, not \"${heading}\"")
endif()
set(news_package "${CMAKE_MATCH_1}")
set(news_version "${CMAKE_MATCH_2}")

set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(JOIN months "|" month_re)
string(REGEX MATCH "\n -- [^\n]*" trailer "${text}")
string(REGEX REPLACE "^\n" "" trailer "${trailer}")
if(NOT trailer MATCHES "^ -- .+ <.+>  [A-Z][a-z][a-z], ([0-9][0-9]?) (${month_re}) ([0-9][0-9][0-9][0-9]) [0-9][0-9]:[0-9][0-9]:[0-9][0-9] [+-][0-9][0-9][0-9][0-9]$")
	message(FATAL_ERROR "NEWS's first entry must end with a line "
		"\" -- Name <address>  Day, DD Mon YYYY HH:MM:SS +ZZZZ\", "
		"not \"${trailer}\"")
endif()
math(EXPR day "${CMAKE_MATCH_1}")
list(FIND months "${CMAKE_MATCH_2}" index)
set(year "${CMAKE_MATCH_3}")
math(EXPR by4 "${year} % 4")
math(EXPR by100 "${year} % 100")
math(EXPR by400 "${year} % 400")
set(february 28)
if(by4 EQUAL 0 AND (NOT by100 EQUAL 0 OR by400 EQUAL 0))
	set(february 29)
endif()
set(lengths 31 ${february} 31 30 31 30 31 31 30 31 30 31)
set(month_names January February March April May June July August
	September October November December)
list(GET lengths ${index} length)
list(GET month_names ${index} month_name)
if(day LESS 1 OR day GREATER length)
	message(FATAL_ERROR "NEWS: ${trailer}: ${month_name} has no day ${day}")
endif()
set(news_date "${month_name} ${day}, ${year}")
if(CMAKE_SCRIPT_MODE_FILE)
	message("${news_package} ${news_version} ${news_date}")
endif()
