# wasi.cmake - a WebAssembly (WASI) build with Debian's clang, its tests run under node
# SPDX-License-Identifier: ISC
#
# cmake --toolchain cmake/wasi.cmake ... builds ternary-search.wasm with
# clang for wasm32-wasi against Debian's wasi-libc and libc++, whose
# packages README.md names.  Where node is installed, the tests run
# through cmake/wasi-run.js, which gives them the file system's root.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(CMAKE_EXECUTABLE_SUFFIX_CXX .wasm)
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
set(CMAKE_C_COMPILER_TARGET wasm32-wasi)
set(CMAKE_CXX_COMPILER_TARGET wasm32-wasi)
# Each tool and the C library, named with the Debian package that has it, in
# toolchain_missing, which CMakeLists.txt refuses before anything else can fail for want of
# one (a fatal error here would be followed by a false one, that the generator's Ninja is
# missing).
set(missing "")
foreach(tool IN ITEMS clang:clang clang++:clang llvm-ar:llvm llvm-ranlib:llvm llvm-strip:llvm
		wasm-ld:lld)
	string(REPLACE ":" ";" tool "${tool}")
	list(GET tool 0 name)
	list(GET tool 1 package)
	find_program(wasi_has_${name} "${name}")
	if(NOT wasi_has_${name})
		unset(wasi_has_${name} CACHE)
		list(APPEND missing "${name} (Debian's ${package})")
	endif()
endforeach()
find_file(wasi_has_libc stdio.h PATHS /usr/include/wasm32-wasi NO_DEFAULT_PATH)
if(NOT wasi_has_libc)
	unset(wasi_has_libc CACHE)
	list(APPEND missing "the C library's headers (Debian's wasi-libc)")
endif()
set(toolchain_missing "")
if(missing)
	list(JOIN missing ", " missing)
	set(toolchain_missing "The WASI build needs what is not here: ${missing}.  README.md's "
		"\"Other platforms\" installs all it needs, with the line that begins "
		"\"apt-get install clang lld llvm wasi-libc\".")
endif()
# wasm-ld 14 takes only archives with a symbol index, which GNU ar does not
# write for wasm objects.
find_program(CMAKE_AR NAMES llvm-ar)
find_program(CMAKE_RANLIB NAMES llvm-ranlib)
find_program(CMAKE_STRIP NAMES llvm-strip)
# Debian's wasm32 libc++abi has no exception runtime, so nothing may throw;
# a library that asks for exceptions (GoogleTest) is built without them
# by the project, and one that throws fails to link.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
find_program(WASI_NODE node)
if(WASI_NODE)
	set(CMAKE_CROSSCOMPILING_EMULATOR "${WASI_NODE}" "${CMAKE_CURRENT_LIST_DIR}/wasi-run.js"
		--dir /)
endif()
