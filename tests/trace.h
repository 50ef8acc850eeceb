/* trace.h - a search trace read back and checked by the narrowing rule */
/* SPDX-License-Identifier: ISC */
#ifndef TRACE_H
#define TRACE_H

#include <string>
#include <vector>

struct step {
	long long f1, f2, m1, m2, lo, hi;
};

struct trace {
	std::vector<step> steps;
	std::string rest; /* what follows the last step */
};

/*
 * Splits output into its five-line steps, every number as "%lld" writes
 * it, up to the first text that is not one.
 */
trace parse_trace(const std::string &out);

/*
 * Fails the current test unless every step of the trace of test idx
 * follows from the one before it and the answers the oracle gives, and
 * result is the least answer over the interval the last step left.  The
 * answers are the test function's values while a budget that starts at
 * budget lasts, and 0 after, taken in the order the search must ask: m1,
 * then m2, at every step, then the last interval from its low end.
 */
void expect_by_rule(
    int idx, const trace &t, long long result, int budget = 120);

#endif
