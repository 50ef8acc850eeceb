/* fortify.h - the fortify level: the toolchain's own, or else 2 */
/* SPDX-License-Identifier: ISC */
/*
 * Included ahead of every source, after the command line's definitions,
 * so that a level the compiler or CXXFLAGS already chose is kept without a
 * redefinition, and one that turns fortification off is raised to 2.  The
 * C library fortifies only optimised code, and warns of a level set
 * without optimisation.
 */
#if defined(__OPTIMIZE__) && (!defined(_FORTIFY_SOURCE) || _FORTIFY_SOURCE < 1)
#undef _FORTIFY_SOURCE
#define _FORTIFY_SOURCE 2
#endif
