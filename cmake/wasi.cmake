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
# wasm-ld 14 takes only archives with a symbol index, which GNU ar does not
# write for wasm objects.
find_program(CMAKE_AR NAMES llvm-ar REQUIRED)
find_program(CMAKE_RANLIB NAMES llvm-ranlib REQUIRED)
find_program(CMAKE_STRIP NAMES llvm-strip REQUIRED)
# Debian's wasm32 libc++abi has no exception runtime, so nothing may throw;
# a library that asks for exceptions (GoogleTest) is built without them
# by the project, and one that throws fails to link.
set(CMAKE_CXX_FLAGS_INIT -fno-exceptions)
find_program(WASI_NODE node)
if(WASI_NODE)
	set(CMAKE_CROSSCOMPILING_EMULATOR "${WASI_NODE}" "${CMAKE_CURRENT_LIST_DIR}/wasi-run.js"
		--dir /)
endif()
