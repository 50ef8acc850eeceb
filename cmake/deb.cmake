# deb.cmake - builds the Debian package from a staged install with dpkg-deb
# SPDX-License-Identifier: ISC
#
# cpack's External generator runs this.  The package's contents come from
# the build's install, its modes are set here, whatever the umask, and
# dpkg-deb writes every member as root's with SOURCE_DATE_EPOCH's time, so
# that the same sources give the same package whoever builds it, wherever.
if(CPACK_BUILD_CONFIG)
	set(build_config ${CPACK_BUILD_CONFIG})
else()
	set(build_config ${CPACK_DEB_DEFAULT_CONFIG})
endif()
include(${CPACK_DEB_BUILD_INFO}${build_config}.cmake)

# Sets out to the output of a command, which must succeed.
function(output out)
	execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE text
		OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
	if(failed)
		list(JOIN ARGN " " shown)
		message(FATAL_ERROR "deb.cmake: failed (${failed}): ${shown}")
	endif()
	set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Runs a command, which must succeed, for what it does.
function(run)
	output(ignored ${ARGN})
endfunction()

# The maintainer, as dch finds it: DEBFULLNAME, else NAME; DEBEMAIL, else
# EMAIL, either of which may hold "Name <address>" and give the name too;
# else the login name, from the user database, LOGNAME, USER or the
# numeric user ID, at the host's fully qualified name.
function(maintainer out)
	file(READ ${deb_dir}/maintainer.override chosen)
	if(NOT chosen STREQUAL "")
		set(${out} "${chosen}" PARENT_SCOPE)
		return()
	endif()
	set(name "$ENV{DEBFULLNAME}")
	if(name STREQUAL "")
		set(name "$ENV{NAME}")
	endif()
	set(address "")
	foreach(var DEBEMAIL EMAIL)
		set(value "$ENV{${var}}")
		if(NOT address STREQUAL "" OR value STREQUAL "")
			continue()
		endif()
		if(value MATCHES "^(.*[^ \t])[ \t]+<([^<>]*)>$")
			if("$ENV{DEBFULLNAME}" STREQUAL "")
				set(name "${CMAKE_MATCH_1}")
			endif()
			set(address "${CMAKE_MATCH_2}")
		else()
			set(address "${value}")
		endif()
	endforeach()
	if(name STREQUAL "" OR address STREQUAL "")
		execute_process(COMMAND id -un OUTPUT_VARIABLE login
			OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
			RESULT_VARIABLE failed)
		if(failed OR login STREQUAL "")
			set(login "$ENV{LOGNAME}")
		endif()
		if(login STREQUAL "")
			set(login "$ENV{USER}")
		endif()
		if(login STREQUAL "")
			execute_process(COMMAND id -u OUTPUT_VARIABLE login
				OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
		endif()
		cmake_host_system_information(RESULT host QUERY FQDN)
	endif()
	if(name STREQUAL "")
		set(name "${login}")
	endif()
	if(address STREQUAL "")
		set(address "${login}@${host}")
	endif()
	set(${out} "${name} <${address}>" PARENT_SCOPE)
endfunction()

maintainer(maintainer)
# A line break would end the field and start another.
string(ASCII 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25
	26 27 28 29 30 31 127 controls)
if(maintainer MATCHES "[${controls}]")
	message(FATAL_ERROR "deb.cmake: the maintainer's name or address "
		"holds a line break or another control character; set "
		"DEBFULLNAME and DEBEMAIL")
endif()
set(top ${CPACK_TOPLEVEL_DIRECTORY})
file(WRITE ${top}/maintainer "${maintainer}")

if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
	output(epoch ${news_tool} ${source_dir}/NEWS ${package} ${version} epoch)
	set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
output(arch dpkg --print-architecture)

# The staged tree: the program and its page, the copyright and the
# changelog, with the modes Debian expects.
set(root ${top}/debian/${package})
file(REMOVE_RECURSE ${top}/debian)
run(${CMAKE_COMMAND} --install ${binary_dir} --config ${build_config}
	--prefix ${root}/usr
	--component program --strip)
set(doc ${root}/usr/${docdir})
file(MAKE_DIRECTORY ${doc})
file(COPY_FILE ${deb_dir}/copyright ${doc}/copyright)
execute_process(COMMAND ${news_tool} ${source_dir}/NEWS ${package} ${version}
	changelog ${top}/maintainer
	OUTPUT_FILE ${doc}/changelog RESULT_VARIABLE failed)
if(failed)
	message(FATAL_ERROR "deb.cmake: NEWS is not understood")
endif()
run(gzip -9nf ${doc}/changelog)
file(CHMOD_RECURSE ${root}
	DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
		GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
	FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
file(CHMOD ${root}/usr/${program} PERMISSIONS OWNER_READ OWNER_WRITE
	OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD ${root} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
	GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Installed-Size as dpkg-gencontrol counts it: each file's size in KiB,
# rounded up, and 1 KiB for each directory, the top one included.  The
# md5sums go in the order of their paths.
file(GLOB_RECURSE entries LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
list(SORT entries)
set(size 1)
set(md5sums "")
foreach(entry IN LISTS entries)
	if(IS_DIRECTORY ${root}/${entry})
		math(EXPR size "${size} + 1")
	else()
		file(SIZE ${root}/${entry} bytes)
		math(EXPR size "${size} + (${bytes} + 1023) / 1024")
		file(MD5 ${root}/${entry} sum)
		string(APPEND md5sums "${sum}  ${entry}\n")
	endif()
endforeach()

# Depends, from the libraries the program links, as dpkg-shlibdeps finds
# them, in the layout it expects: the tree, with its DEBIAN, in
# debian/<package> beside a debian/control, which may be empty.
file(MAKE_DIRECTORY ${root}/DEBIAN)
file(WRITE ${top}/debian/control "")
execute_process(COMMAND dpkg-shlibdeps -O -edebian/${package}/usr/${program}
	WORKING_DIRECTORY ${top} OUTPUT_VARIABLE substvars
	RESULT_VARIABLE failed)
if(failed OR NOT substvars MATCHES "shlibs:Depends=([^\n]+)")
	message(FATAL_ERROR "deb.cmake: dpkg-shlibdeps failed on the program")
endif()
set(depends "${CMAKE_MATCH_1}")

string(REPLACE "\n\n" "\n.\n" description "${CPACK_PACKAGE_DESCRIPTION}")
string(REPLACE "\n" "\n " description "${description}")
file(WRITE ${root}/DEBIAN/control
"Package: ${package}
Version: ${version}
Architecture: ${arch}
Maintainer: ${maintainer}
Installed-Size: ${size}
Depends: ${depends}
Section: utils
Priority: optional
Description: ${CPACK_PACKAGE_DESCRIPTION_SUMMARY}
 ${description}
")
file(WRITE ${root}/DEBIAN/md5sums "${md5sums}")
file(CHMOD ${root}/DEBIAN PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
	GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD ${root}/DEBIAN/control ${root}/DEBIAN/md5sums
	PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)

set(deb ${top}/${package}_${version}_${arch}.deb)
run(dpkg-deb --root-owner-group -Zgzip -z9 --build ${root} ${deb})
set(CPACK_EXTERNAL_BUILT_PACKAGES ${deb})
