# news.cmake - the name, version and release date, read from NEWS before project()
# SPDX-License-Identifier: ISC
# Sets news_package, news_version and news_date ("December 20, 2026"), the date of the newest
# entry's signature as written; dpkg judges the rest.  cmake -Dnews=FILE -P prints the three.
if(NOT DEFINED news)
	set(news "${CMAKE_CURRENT_SOURCE_DIR}/NEWS")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${news}")
file(READ "${news}" text)
string(REPLACE "\r" "" text "${text}")

string(REGEX MATCH "^[^\n]*" heading "${text}")
if(NOT heading MATCHES "^([a-z0-9][a-z0-9.+-]+) \\(([0-9]+(\\.[0-9]+)*)\\) ")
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
if(NOT trailer MATCHES ">  ([A-Z][a-z][a-z], )?([0-9]+) (${month_re}) ([0-9][0-9][0-9][0-9]) ")
	message(FATAL_ERROR "NEWS's first entry must end with a line "
		"\" -- Name <address>  Day, DD Mon YYYY HH:MM:SS +ZZZZ\", "
		"not \"${trailer}\"")
endif()
math(EXPR day "${CMAKE_MATCH_2}")
list(FIND months "${CMAKE_MATCH_3}" index)
set(month_names January February March April May June July August
	September October November December)
list(GET month_names ${index} month_name)
set(news_date "${month_name} ${day}, ${CMAKE_MATCH_4}")
if(CMAKE_SCRIPT_MODE_FILE)
	message("${news_package} ${news_version} ${news_date}")
endif()
