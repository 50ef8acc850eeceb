# date.cmake - writes the manual page with the date of the newest NEWS entry
# SPDX-License-Identifier: ISC
# Run as: cmake -DNEWS_TOOL=news -DNEWS=NEWS -DPACKAGE=name -DVERSION=v
#   -DIN=page.undated -DOUT=page -P date.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${NEWS_TOOL} ${NEWS} ${PACKAGE} ${VERSION} date
	OUTPUT_VARIABLE date OUTPUT_STRIP_TRAILING_WHITESPACE
	RESULT_VARIABLE failed)
if(failed)
	message(FATAL_ERROR "NEWS is not understood; see the message above")
endif()
file(READ ${IN} page)
string(REPLACE "@RELEASE_DATE@" "${date}" page "${page}")
file(WRITE ${OUT} "${page}")
