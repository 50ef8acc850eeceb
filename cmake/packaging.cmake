# packaging.cmake - the Debian package, built through cpack by dpkg-deb, and the source tarball
# SPDX-License-Identifier: ISC
set(deb_dir ${PROJECT_BINARY_DIR}/deb)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
	${PROJECT_SOURCE_DIR}/LICENSE)

# The maintainer is worked out as cpack builds the package, from the
# environment of whoever runs it (see deb.cmake), unless this names one.
set(TERNARY_SEARCH_MAINTAINER "" CACHE STRING
	"The package's maintainer, \"Name <address>\" (default: as dch finds it)")
file(WRITE ${deb_dir}/maintainer.override "${TERNARY_SEARCH_MAINTAINER}")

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

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
	DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT licence)

# What deb.cmake needs of this build, for each configuration, read back
# there as it stands.
file(GENERATE OUTPUT ${deb_dir}/build-$<CONFIG>.cmake CONTENT
"set(binary_dir [==[${PROJECT_BINARY_DIR}]==])
set(source_dir [==[${PROJECT_SOURCE_DIR}]==])
set(deb_dir [==[${deb_dir}]==])
set(news_tool [==[$<TARGET_FILE:news>]==])
set(package [==[${PROJECT_NAME}]==])
set(version [==[${PROJECT_VERSION}]==])
set(docdir [==[${CMAKE_INSTALL_DOCDIR}]==])
set(program [==[${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:ternary-search>]==])
")

# cpack runs deb.cmake, which builds the package from a staged install
# with dpkg-deb, as Debian's own tools do, so that modes, sizes and times
# depend neither on the umask nor on the filesystem.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_options.cmake)
set(CPACK_GENERATOR External)
set(CPACK_EXTERNAL_REQUESTED_VERSIONS "1.0")
set(CPACK_EXTERNAL_PACKAGE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/deb.cmake)
set(CPACK_EXTERNAL_ENABLE_STAGING OFF)
set(CPACK_DEB_BUILD_INFO ${deb_dir}/build-)
# cpack -C names the configuration to package; without it, the build
# type, or Release in a multi-config tree, as cmake --install takes it.
if(CMAKE_BUILD_TYPE)
	set(CPACK_DEB_DEFAULT_CONFIG ${CMAKE_BUILD_TYPE})
else()
	set(CPACK_DEB_DEFAULT_CONFIG Release)
endif()
# cpack's own source packaging, which cpack_options.cmake refuses, would
# otherwise try four formats, and refuse each.
set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
"ternary-search reads a test number, 0 to 19, on standard input and finds
the minimum of that test's built-in quadratic function over the integers
from -100000000 to 100000000 by integer ternary search.  It learns values
only from an evaluator with a budget of 121 answers, writes a trace of
every narrowing step, and then the minimum.")
include(CPack)

# The release source tarball: exactly the files git tracks at HEAD, under
# name-version/, with the commit's time on every file, so that it too is
# reproducible.  Only a git checkout of this project can make one; the
# builder's git configuration is overridden where it would change the
# bytes: the members' modes, line ends, attributes and the compressor.
set(dist_name ${PROJECT_NAME}-${PROJECT_VERSION})
execute_process(COMMAND git -C ${PROJECT_SOURCE_DIR} rev-parse --show-toplevel
	OUTPUT_VARIABLE git_top OUTPUT_STRIP_TRAILING_WHITESPACE
	RESULT_VARIABLE not_git ERROR_QUIET)
file(REAL_PATH "${PROJECT_SOURCE_DIR}" source_real)
if(NOT not_git)
	file(REAL_PATH "${git_top}" git_top)
endif()
if(NOT not_git AND git_top STREQUAL source_real)
	add_custom_target(dist
		COMMAND ${CMAKE_COMMAND} -E env GIT_ATTR_NOSYSTEM=1
			git -C ${PROJECT_SOURCE_DIR}
			-c tar.umask=0022 -c core.autocrlf=false -c core.eol=lf
			-c core.attributesFile=/dev/null
			-c "tar.tar.gz.command=gzip -cn"
			archive --format=tar.gz --prefix=${dist_name}/
			-o ${PROJECT_BINARY_DIR}/${dist_name}.tar.gz HEAD
		COMMENT "Writing ${dist_name}.tar.gz from the files git tracks at HEAD"
		VERBATIM)
else()
	add_custom_target(dist
		COMMAND ${CMAKE_COMMAND} -E echo
			"dist: ${PROJECT_SOURCE_DIR} is not the top of a git checkout; the source tarball is made from one"
		COMMAND ${CMAKE_COMMAND} -E false
		VERBATIM)
endif()
