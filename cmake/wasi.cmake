# wasi.cmake - a WebAssembly (WASI) build with Debian's clang, its tests run under node
# SPDX-License-Identifier: ISC
#
# cmake --toolchain cmake/wasi.cmake ... builds ternary-search.wasm with
# clang for wasm32-wasi against Debian's wasi-libc and libc++ (packages
# clang, lld, llvm, wasi-libc, libc++-dev-wasm32, libclang-rt-dev-wasm32).
# Where node is installed, the tests run through cmake/wasi-run.js.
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
# Debian's wasm32 libc++abi has no exception runtime, so nothing may throw:
# the flag comes last, after any -fexceptions of a project's own, such as
# GoogleTest's.
set(CMAKE_CXX_COMPILE_OBJECT
	"<CMAKE_CXX_COMPILER> <DEFINES> <INCLUDES> <FLAGS> -fno-exceptions -o <OBJECT> -c <SOURCE>")
find_program(WASI_NODE node)
if(WASI_NODE)
	set(CMAKE_CROSSCOMPILING_EMULATOR "${WASI_NODE}" "${CMAKE_CURRENT_LIST_DIR}/wasi-run.js")
endif()
