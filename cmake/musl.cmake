# musl.cmake - a static build against musl with g++ and Debian's musl-tools
# SPDX-License-Identifier: ISC
#
# cmake --toolchain cmake/musl.cmake ... builds the program with g++ against
# musl, statically, through musl-gcc's specs, which replace the C library's
# headers and start files.  Those specs drop every system include directory,
# so g++'s own C++ ones are given back, ahead of musl's; GoogleTest, whose
# headers want glibc's, cannot be built this way (-DBUILD_TESTING=OFF).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_CXX_COMPILER g++)
set(musl_specs /usr/lib/x86_64-linux-musl/musl-gcc.specs)
if(NOT EXISTS "${musl_specs}")
	set(toolchain_missing "The musl build needs musl-gcc's specs, ${musl_specs}: "
		"apt-get install musl-tools")
	return()
endif()
execute_process(COMMAND g++ -E -x c++ - -v INPUT_FILE /dev/null
	ERROR_VARIABLE searched OUTPUT_QUIET RESULT_VARIABLE failed)
string(REGEX MATCH "search starts here:\n(.*)End of search list" searched "${searched}")
string(REGEX MATCHALL "[^ \n]*/c\\+\\+/[^ \n]*" cxx_dirs "${CMAKE_MATCH_1}")
if(failed OR NOT cxx_dirs)
	set(toolchain_missing "The musl build cannot find g++'s C++ headers: is g++ installed?")
	return()
endif()
list(TRANSFORM cxx_dirs PREPEND "-isystem ")
list(JOIN cxx_dirs " " cxx_dirs)
set(CMAKE_CXX_FLAGS_INIT
	"-specs=${musl_specs} ${cxx_dirs} -include ${CMAKE_CURRENT_LIST_DIR}/musl.h")
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
