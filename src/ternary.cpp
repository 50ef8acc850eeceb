/* ternary.cpp - the traced integer ternary search */
/* SPDX-License-Identifier: ISC */
#include "ternary.h"

#include "inout.h"
#include "oracle.h"

#include <climits>
#include <cstdio>

static_assert(search_lo >= INT_MIN && search_hi <= INT_MAX,
    "every point of the search range must fit in the oracle's int");

/* A step's six numbers and the eight characters between and after them. */
constexpr int step_max = 6 * number_max + 8;

/*
 * The most steps from the full range: a step keeps at most d - d / 3 of
 * an interval d wide (from m1 to hi), and none is taken once d is 3.
 */
constexpr int max_steps = [] {
	int n = 0;
	for (long long d = search_hi - search_lo; d > 3; d -= d / 3)
		n++;
	return n;
}();
static_assert(max_steps == 45, "the full range takes at most 45 steps");

long long
search(int idx, FILE *out)
{
	long long lo = search_lo;
	long long hi = search_hi;
	/* Room for every step, so that the trace goes out in one write. */
	char buf[max_steps * step_max];
	char *p = buf;

	/*
	 * This takes 17 to 45 steps and then scans 2 to 4 points: at most 94
	 * calls, well inside the oracle's budget.
	 */
	while (hi - lo > 3) {
		long long d = hi - lo;
		long long m1 = lo + d / 3;
		/* 2 * d / 3, not twice d / 3: from the full range, 33333333. */
		long long m2 = lo + 2 * d / 3;
		long long f1 = function(idx, static_cast<int>(m1));
		long long f2 = function(idx, static_cast<int>(m2));
		p = put_number(p, f1);
		*p++ = '\n';
		p = put_number(p, f2);
		*p++ = ' ';
		/*
		 * The functions are convex, so equal answers put a minimum
		 * between the probes and both ends move in.
		 */
		if (f1 < f2) {
			hi = m2;
		} else if (f2 < f1) {
			lo = m1;
		} else {
			hi = m2;
			lo = m1;
		}
		*p++ = '\n';
		p = put_number(p, m1);
		*p++ = '\n';
		p = put_number(p, m2);
		*p++ = ' ';
		p = put_number(p, lo);
		*p++ = ' ';
		p = put_number(p, hi);
		*p++ = '\n';
		*p++ = '\n';
	}
	fwrite(buf, 1, static_cast<size_t>(p - buf), out);

	long long best = function(idx, static_cast<int>(lo));
	for (long long i = lo + 1; i <= hi; i++) {
		long long f = function(idx, static_cast<int>(i));
		if (f < best)
			best = f;
	}
	return best;
}
