/* musl.h - ahead of every source built against musl: what libstdc++'s headers ask of glibc */
/* SPDX-License-Identifier: ISC */
/* Debian configures libstdc++ for glibc, whose version test musl lacks. */
#define __GLIBC_PREREQ(major, minor) 0
