/* musl.h - ahead of each source built against musl: what libstdc++ asks */
/* SPDX-License-Identifier: ISC */
/* Debian configures libstdc++ for glibc, whose version test musl lacks. */
#define __GLIBC_PREREQ(major, minor) 0
