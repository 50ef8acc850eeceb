# packaging.cmake - the Debian package and the release source tarball, as build targets
# SPDX-License-Identifier: ISC
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE"
	DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT licence)

# The maintainer is found as the package is built, from the environment
# of whoever builds it (see deb.sh), unless this names one.  deb.sh reads
# it from a file, so that it reaches the package exactly as given.
set(TERNARY_SEARCH_MAINTAINER "" CACHE STRING
	"The package's maintainer, \"Name <address>\" (default: as dch finds it)")
file(WRITE "${PROJECT_BINARY_DIR}/maintainer" "${TERNARY_SEARCH_MAINTAINER}")

# deb.sh's arguments after the maintainer file and the output directory,
# which the package's tests give it too.
set(deb_script "${CMAKE_CURRENT_LIST_DIR}/deb.sh")
set(deb_args "${CMAKE_COMMAND}" "${PROJECT_BINARY_DIR}" "$<CONFIG>"
	"${PROJECT_SOURCE_DIR}" "${PROJECT_NAME}" "${PROJECT_VERSION}"
	"${PROJECT_DESCRIPTION}" "${CMAKE_INSTALL_DOCDIR}"
	"${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:ternary-search>")
add_custom_target(deb
	COMMAND sh "${deb_script}" "${PROJECT_BINARY_DIR}/maintainer"
		"${PROJECT_BINARY_DIR}" ${deb_args}
	COMMENT "Building the Debian package"
	VERBATIM)
add_dependencies(deb ternary-search manpage)

set(dist_name "${PROJECT_NAME}-${PROJECT_VERSION}")
add_custom_target(dist
	COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/dist.sh" "${PROJECT_SOURCE_DIR}"
		"${PROJECT_BINARY_DIR}/${dist_name}.tar.gz" "${dist_name}"
	COMMENT "Writing ${dist_name}.tar.gz from the files git tracks at HEAD"
	VERBATIM)
