# news.cmake - reads NEWS strictly and writes its entries as a Debian changelog
# SPDX-License-Identifier: ISC
#
# NEWS is a list of entries, newest first, each a heading line
# "package version (YYYY-MM-DD)", one empty line, and items: a line
# beginning "  * " starts one, lines beginning with four spaces continue
# it, and empty lines between items are kept.  Any other line stops the
# configure with its number.
#
# Run as a script, it writes the changelog of -DNEWS=file to -DOUT=file:
#   cmake -DNEWS=NEWS -DPACKAGE=name -DMAINTAINER="..." -DOUT=changelog -P news.cmake
if(CMAKE_SCRIPT_MODE_FILE)
	cmake_minimum_required(VERSION 3.25)
endif()

# Sets out to the date in RFC 5322 form, or stops naming the line.
function(news_rfc_date date line_no out)
	execute_process(COMMAND date -u -R -d "${date}"
		OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE
		RESULT_VARIABLE failed ERROR_QUIET)
	if(failed)
		message(FATAL_ERROR "NEWS line ${line_no}: \"${date}\" is not a date")
	endif()
	set(${out} "${when}" PARENT_SCOPE)
endfunction()

# Sets out_text to the changelog of the NEWS in file, signed by
# maintainer, out_version to the newest entry's version and out_date to
# its date.
function(news_changelog file package maintainer out_text out_version out_date)
	file(READ "${file}" news)
	# Characters that CMake's lists would take for their own.
	string(REPLACE "\\" "<backslash>" news "${news}")
	string(REPLACE ";" "<semicolon>" news "${news}")
	string(REPLACE "[" "<open>" news "${news}")
	string(REPLACE "]" "<close>" news "${news}")
	string(REPLACE "\n" ";" lines "${news}")

	set(text "")
	set(entry "")
	set(state first)
	set(blanks "")
	set(line_no 0)
	set(heading_re "^${package} ([^ ]+) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
	list(APPEND lines "<end>")
	foreach(line IN LISTS lines)
		math(EXPR line_no "${line_no} + 1")
		if(line STREQUAL "<end>" OR line MATCHES "${heading_re}")
			if(state STREQUAL "items")
				string(APPEND text "${entry}\n\n -- ${maintainer}  ${when}\n\n")
			elseif(NOT state STREQUAL "first")
				message(FATAL_ERROR "NEWS line ${line_no}: the entry above has no items")
			endif()
			if(line STREQUAL "<end>")
				break()
			endif()
			if(NOT DEFINED version)
				set(version "${CMAKE_MATCH_1}")
				set(date "${CMAKE_MATCH_2}")
			endif()
			news_rfc_date("${CMAKE_MATCH_2}" ${line_no} when)
			set(entry "${package} (${CMAKE_MATCH_1}) unstable; urgency=medium\n")
			set(state heading)
			set(blanks "")
		elseif(state STREQUAL "heading" AND line STREQUAL "")
			set(state blank)
		elseif((state STREQUAL "blank" OR state STREQUAL "items") AND line MATCHES "^  \\* [^ ]")
			string(APPEND entry "${blanks}\n${line}")
			set(blanks "")
			set(state items)
		elseif(state STREQUAL "items" AND blanks STREQUAL "" AND line MATCHES "^    [^ ]")
			string(APPEND entry "\n${line}")
		elseif(state STREQUAL "items" AND line STREQUAL "")
			string(APPEND blanks "\n")
		else()
			if(state STREQUAL "first")
				set(want "a heading, \"${package} version (YYYY-MM-DD)\"")
			elseif(state STREQUAL "heading")
				set(want "an empty line after the heading")
			elseif(state STREQUAL "blank")
				set(want "an item: two spaces, \"* \" and its text")
			else()
				string(CONCAT want "an item (two spaces, \"* \" and its "
					"text), a line that continues it (four spaces "
					"and text), an empty line or a heading")
			endif()
			message(FATAL_ERROR "NEWS line ${line_no} is not understood:\n"
				"  ${line}\n"
				"Expected ${want}.")
		endif()
	endforeach()

	if(NOT DEFINED version)
		message(FATAL_ERROR "NEWS holds no entry")
	endif()
	string(STRIP "${text}" text)
	string(REPLACE "<backslash>" "\\" text "${text}")
	string(REPLACE "<semicolon>" ";" text "${text}")
	string(REPLACE "<open>" "[" text "${text}")
	string(REPLACE "<close>" "]" text "${text}")
	set(${out_text} "${text}\n" PARENT_SCOPE)
	set(${out_version} "${version}" PARENT_SCOPE)
	set(${out_date} "${date}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
	news_changelog("${NEWS}" "${PACKAGE}" "${MAINTAINER}" text version date)
	file(WRITE "${OUT}" "${text}")
endif()
