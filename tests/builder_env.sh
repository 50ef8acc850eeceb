#!/bin/sh
# builder_env.sh DIR - a builder's environment that stops any compile or link it reaches
# SPDX-License-Identifier: ISC
# Makes its fixtures in DIR and prints its settings, a line VAR=VALUE each: an include path
# with a cstdio that is an #error, a library path whose libgcc.a and libstdc++.a are not
# archives, and g++'s subprograms (cc1plus, as, collect2, ld) that fail, found by
# GCC_EXEC_PREFIX and by COMPILER_PATH.
set -eu
dir=$1
gcc=$dir/gcc/$(g++ -dumpmachine)/$(g++ -dumpversion)
mkdir -p "$dir/include" "$dir/lib" "$dir/tools" "$gcc"
echo "#error the builder's include path reached the compiler" >"$dir/include/cstdio"
echo "not an archive" | tee "$dir/lib/libstdc++.a" >"$dir/lib/libgcc.a"
for tool in cc1plus as collect2 ld; do
	printf '#!/bin/sh\necho "the builder'"'"'s %s ran" >&2\nexit 1\n' "$tool" \
	    >"$dir/tools/$tool"
	chmod +x "$dir/tools/$tool"
	cp "$dir/tools/$tool" "$gcc/"
done
printf '%s\n' "CPATH=$dir/include" "CPLUS_INCLUDE_PATH=$dir/include" "LIBRARY_PATH=$dir/lib" \
    "GCC_EXEC_PREFIX=$dir/gcc/" "COMPILER_PATH=$dir/tools"
