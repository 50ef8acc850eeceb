# packaging.cmake - the Debian package, built by cpack -G DEB
# SPDX-License-Identifier: ISC
set(maintainer "ternary-search maintainers <maintainers@ternary-search.org>")
set(deb_dir ${PROJECT_BINARY_DIR}/deb)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
	${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NEWS)

# The copyright file, in Debian's machine-readable format, from LICENSE:
# its first line names the holders, the rest is the licence text.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
if(NOT licence MATCHES "^Copyright \\(c\\) ([^\n]+)\n\n(.*[^\n])\n*$")
	message(FATAL_ERROR "LICENSE must start with a line \"Copyright (c) ...\"")
endif()
set(holders "${CMAKE_MATCH_1}")
string(REPLACE "\n\n" "\n.\n" text "${CMAKE_MATCH_2}")
string(REPLACE "\n" "\n " text "${text}")
file(WRITE ${deb_dir}/copyright
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PROJECT_NAME}
Upstream-Contact: ${maintainer}

Files: *
Copyright: ${holders}
License: ISC
 ${text}
")

# The changelog, in Debian's format, from NEWS: every "name version (date)"
# heading and the indented items under it become one entry.
file(READ ${PROJECT_SOURCE_DIR}/NEWS news)
string(REPLACE ";" "<semicolon>" news "${news}")
string(REGEX MATCHALL "[^\n]+ [^ \n]+ \\([0-9-]+\\)\n\n(  [^\n]*\n)+"
	entries "${news}")
if(NOT entries)
	message(FATAL_ERROR "NEWS holds no \"name version (date)\" entry")
endif()
set(changelog "")
foreach(entry IN LISTS entries)
	string(REGEX MATCH "^[^\n]+ ([^ \n]+) \\(([0-9-]+)\\)\n\n(.*)$" _ "${entry}")
	set(version "${CMAKE_MATCH_1}")
	set(items "${CMAKE_MATCH_3}")
	execute_process(COMMAND date -u -R -d "${CMAKE_MATCH_2}"
		OUTPUT_VARIABLE when OUTPUT_STRIP_TRAILING_WHITESPACE
		COMMAND_ERROR_IS_FATAL ANY)
	string(APPEND changelog
		"${PROJECT_NAME} (${version}) unstable; urgency=medium\n\n"
		"${items}\n -- ${maintainer}  ${when}\n\n")
endforeach()
if(NOT "${entries}" MATCHES "^[^\n]+ ${PROJECT_VERSION} \\(")
	message(FATAL_ERROR "NEWS must begin with version ${PROJECT_VERSION}")
endif()
string(REPLACE "<semicolon>" ";" changelog "${changelog}")
string(STRIP "${changelog}" changelog)
file(WRITE ${deb_dir}/changelog "${changelog}\n")

add_custom_command(OUTPUT ${deb_dir}/changelog.gz
	COMMAND gzip -9nkf changelog
	DEPENDS ${deb_dir}/changelog
	WORKING_DIRECTORY ${deb_dir}
	COMMENT "Compressing the changelog"
	VERBATIM)
add_custom_target(changelog ALL DEPENDS ${deb_dir}/changelog.gz)

install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.gz
	DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_CONTACT "${maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
"ternary-search reads a test number, 0 to 19, on standard input and finds
the minimum of that test's built-in quadratic function over the integers
from -100000000 to 100000000 by integer ternary search.  It learns values
only from an evaluator with a budget of 121 answers, writes a trace of
every narrowing step, and then the minimum.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
	OWNER_READ OWNER_WRITE OWNER_EXECUTE
	GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
