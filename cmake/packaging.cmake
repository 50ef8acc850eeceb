# packaging.cmake - the Debian package and the release source tarball, as build targets
# SPDX-License-Identifier: ISC
# In the package's tree (TERNARY_SEARCH_DEB), deb-build.sh configures, builds and packages the
# program in a tree of its own, in an environment of its own, whatever this one holds.
set(deb_build_script "${CMAKE_CURRENT_LIST_DIR}/deb-build.sh")
set(deb_build_args "${PROJECT_SOURCE_DIR}" "${CMAKE_COMMAND}")
if(TERNARY_SEARCH_DEB)
	add_custom_target(deb ALL COMMAND sh "${deb_build_script}" "${PROJECT_BINARY_DIR}"
		${deb_build_args} COMMENT "Building the Debian package afresh" VERBATIM)
	return()
endif()

install(FILES "${PROJECT_SOURCE_DIR}/LICENSE"
	DESTINATION "${CMAKE_INSTALL_DOCDIR}" COMPONENT licence)

# deb.sh's arguments after the output directory, which the package's test gives it too: the
# package is for the compiler's multiarch target; the install directories it holds come last.
set(deb_script "${CMAKE_CURRENT_LIST_DIR}/deb.sh")
set(deb_args "${CMAKE_COMMAND}" "${CMAKE_STRIP}" "${PROJECT_BINARY_DIR}" "$<CONFIG>"
	"${PROJECT_SOURCE_DIR}" "${PROJECT_NAME}" "${PROJECT_DESCRIPTION}"
	"${CMAKE_LIBRARY_ARCHITECTURE}")
set(deb_dirs "CMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR}"
	"CMAKE_INSTALL_MANDIR=${CMAKE_INSTALL_MANDIR}")
add_custom_target(deb COMMAND sh "${deb_script}" "${PROJECT_BINARY_DIR}" ${deb_args} ${deb_dirs}
	COMMENT "Building the Debian package" VERBATIM)
add_dependencies(deb ternary-search manpage)

set(tarball_script "${CMAKE_CURRENT_LIST_DIR}/tarball.sh")
add_custom_target(dist
	COMMAND sh "${tarball_script}" "${PROJECT_SOURCE_DIR}" "${PROJECT_BINARY_DIR}"
		"${CMAKE_COMMAND}"
	COMMENT "Writing the source tarball of the files git tracks at HEAD" VERBATIM)
