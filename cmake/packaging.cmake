# packaging.cmake - the Debian package, built by cpack -G DEB, and the source tarball
# SPDX-License-Identifier: ISC
include(${CMAKE_CURRENT_LIST_DIR}/news.cmake)
set(deb_dir ${PROJECT_BINARY_DIR}/deb)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
	${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/NEWS)

# The maintainer is whoever builds the package, found as Debian's own
# tools find them: DEBFULLNAME and DEBEMAIL (which may hold "Name
# <address>"), else the login name and login@host.
set(TERNARY_SEARCH_MAINTAINER "" CACHE STRING
	"The package's maintainer, \"Name <address>\" (default: from DEBFULLNAME and DEBEMAIL)")
if(TERNARY_SEARCH_MAINTAINER)
	set(maintainer "${TERNARY_SEARCH_MAINTAINER}")
else()
	set(name "$ENV{DEBFULLNAME}")
	set(address "$ENV{DEBEMAIL}")
	if(address MATCHES "^(.*[^ ]) *<(.*)>$")
		if(name STREQUAL "")
			set(name "${CMAKE_MATCH_1}")
		endif()
		set(address "${CMAKE_MATCH_2}")
	endif()
	if(name STREQUAL "" OR address STREQUAL "")
		execute_process(COMMAND id -un OUTPUT_VARIABLE login
			OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
		cmake_host_system_information(RESULT host QUERY FQDN)
	endif()
	if(name STREQUAL "")
		set(name "${login}")
	endif()
	if(address STREQUAL "")
		set(address "${login}@${host}")
	endif()
	set(maintainer "${name} <${address}>")
endif()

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

Files: *
Copyright: ${holders}
License: ISC
 ${text}
")

news_changelog(${PROJECT_SOURCE_DIR}/NEWS ${PROJECT_NAME} "${maintainer}"
	changelog news_version news_date)
if(NOT news_version STREQUAL PROJECT_VERSION)
	message(FATAL_ERROR "NEWS must begin with version ${PROJECT_VERSION}, "
		"not ${news_version}")
endif()
file(WRITE ${deb_dir}/changelog "${changelog}")

add_custom_command(OUTPUT ${deb_dir}/changelog.gz
	COMMAND gzip -9nkf changelog
	DEPENDS ${deb_dir}/changelog
	WORKING_DIRECTORY ${deb_dir}
	COMMENT "Compressing the changelog"
	VERBATIM)
add_custom_target(changelog ALL DEPENDS ${deb_dir}/changelog.gz)

# Debian's own forms of the licence and the history go into the package
# only; a plain install has LICENSE, and a distribution's packaging writes
# its own copyright and changelog.
install(FILES ${deb_dir}/copyright ${deb_dir}/changelog.gz
	DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT debian EXCLUDE_FROM_ALL)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
	DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

# Unless SOURCE_DATE_EPOCH says otherwise, every time in the package is
# the release date of the newest NEWS entry, so that a build from the same
# sources gives the same bytes wherever and whenever it runs.
execute_process(COMMAND date -u -d "${news_date}" +%s
	OUTPUT_VARIABLE release_epoch OUTPUT_STRIP_TRAILING_WHITESPACE
	COMMAND_ERROR_IS_FATAL ANY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/cpack_options.cmake.in
	${PROJECT_BINARY_DIR}/cpack_options.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/cpack_options.cmake)

set(CPACK_GENERATOR DEB)
# cpack's own source packaging, which cpack_options.cmake refuses, would
# otherwise try four formats, and refuse each.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_COMPONENTS_ALL program debian)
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

# The release source tarball: exactly the files git tracks at HEAD, under
# name-version/, with the commit's time on every file, so that it too is
# reproducible.  Only a git checkout of this project can make one.
execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
	OUTPUT_VARIABLE git_top OUTPUT_STRIP_TRAILING_WHITESPACE
	RESULT_VARIABLE not_git ERROR_QUIET)
if(NOT not_git AND git_top STREQUAL PROJECT_SOURCE_DIR)
	set(dist_name ${PROJECT_NAME}-${PROJECT_VERSION})
	add_custom_target(dist
		COMMAND git -C ${PROJECT_SOURCE_DIR} archive --format=tar.gz
			--prefix=${dist_name}/
			-o ${PROJECT_BINARY_DIR}/${dist_name}.tar.gz HEAD
		COMMENT "Writing ${dist_name}.tar.gz from the files git tracks at HEAD"
		VERBATIM)
endif()
