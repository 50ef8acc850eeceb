# cross.cmake - a cross build with g++-TRIPLET or MinGW-w64, its tests run under qemu-user or wine64
# SPDX-License-Identifier: ISC
#
# cmake --toolchain cmake/cross.cmake -DCROSS_TRIPLET=s390x-linux-gnu ...
# builds with s390x-linux-gnu-g++.  The target's libraries are found where
# Debian's multiarch puts them (/usr/lib/s390x-linux-gnu).  Where qemu-user
# has the target, the tests run through it, with the cross C library;
# otherwise they are built but not run.  -DCROSS_TRIPLET=x86_64-w64-mingw32
# builds for Windows with MinGW-w64, its tests run through wine64 where it
# is installed.
if(NOT CROSS_TRIPLET)
	message(FATAL_ERROR "cross.cmake needs -DCROSS_TRIPLET=<GNU triplet>, "
		"as in Debian's g++-<triplet>, for instance aarch64-linux-gnu")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES CROSS_TRIPLET)
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR "${CROSS_TRIPLET}")

if(CROSS_TRIPLET MATCHES "-mingw32$")
	set(CMAKE_SYSTEM_NAME Windows)
	# The POSIX thread model, which GoogleTest's std::mutex needs.
	set(CMAKE_CXX_COMPILER "${CROSS_TRIPLET}-g++-posix")
	set(CMAKE_C_COMPILER "${CROSS_TRIPLET}-gcc-posix")
	set(CMAKE_RC_COMPILER "${CROSS_TRIPLET}-windres")
	# Debian's wine64 package puts its loader off PATH, where unstable has
	# moved it.  Debian 13's (wine 10) aborts at start whenever TMPDIR is set.
	find_program(CROSS_WINE NAMES wine64 wine
		PATHS /usr/lib/wine /usr/lib/x86_64-linux-gnu/wine NO_DEFAULT_PATH)
	if(CROSS_WINE)
		set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_COMMAND}" -E env --unset=TMPDIR
			"${CROSS_WINE}" CACHE STRING "What runs the target's programs here")
	endif()
	return()
endif()

set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER "${CROSS_TRIPLET}-g++")
set(CMAKE_C_COMPILER "${CROSS_TRIPLET}-gcc")
# The multiarch name differs from the triplet for i386 (i686-linux-gnu).
execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-multiarch
	OUTPUT_VARIABLE CMAKE_LIBRARY_ARCHITECTURE
	OUTPUT_STRIP_TRAILING_WHITESPACE)

set(qemu_cpu "${CMAKE_SYSTEM_PROCESSOR}")
if(qemu_cpu MATCHES "^i[3-6]86$")
	set(qemu_cpu i386)
elseif(qemu_cpu MATCHES "^arm")
	set(qemu_cpu arm)
elseif(qemu_cpu STREQUAL "powerpc64le")
	set(qemu_cpu ppc64le)
endif()
find_program(CROSS_QEMU "qemu-${qemu_cpu}")
if(CROSS_QEMU)
	# -L finds the cross loader and C library under /usr/TRIPLET, but the
	# loader still reads the host's /etc/ld.so.cache, which may name a
	# multiarch C library of the same target (libc6:arm64) to be loaded
	# beside it; a search path under the prefix comes first.
	set(CMAKE_CROSSCOMPILING_EMULATOR "${CROSS_QEMU}" -L "/usr/${CROSS_TRIPLET}"
		-E LD_LIBRARY_PATH=/lib CACHE STRING "What runs the target's programs here")
endif()
