# cpack_options.cmake - what cpack reads as it builds each package
# SPDX-License-Identifier: ISC
if(NOT CPACK_GENERATOR STREQUAL "External")
	message(FATAL_ERROR "cpack makes only the Debian package here, with "
		"its default generator; for the source tarball, run: "
		"cmake --build <build dir> --target dist")
endif()
