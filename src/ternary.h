/* ternary.h - the traced integer ternary search */
/* SPDX-License-Identifier: ISC */
#ifndef TERNARY_H
#define TERNARY_H

#include <cstdio>

/*
 * Finds the minimum of test function idx over search_lo..search_hi,
 * writing five lines of trace to out for every narrowing step, and returns
 * it.  idx must name a test.
 */
long long search(int idx, FILE *out);

#endif
