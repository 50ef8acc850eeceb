/* trace.h - a search trace read back and checked by the narrowing rule */
/* SPDX-License-Identifier: ISC */
#ifndef TRACE_H
#define TRACE_H

#include <string>
#include <vector>

#include <gtest/gtest.h>

struct step {
	long long f1, f2, m1, m2, lo, hi;
};

struct trace {
	std::vector<step> steps;
	std::string rest; /* what follows the last step */
	size_t stop; /* where the text after it first fails a step's format */
};

/*
 * Splits output into its five-line steps, every number as "%lld" writes
 * it, up to the first text that is not one.
 */
trace parse_trace(const std::string &out);

/*
 * Whether the steps of t, read from out, are followed by rest and nothing
 * else; where not, the failure names the line where the steps stop, the
 * step it would belong to, and shows that line.
 */
testing::AssertionResult steps_then(
    const std::string &out, const trace &t, const std::string &rest);

/*
 * Whether got is want; where not, the failure names the first line that
 * differs, the step it belongs to, and shows it from both.
 */
testing::AssertionResult same_text(
    const std::string &got, const std::string &want);

/*
 * Whether out holds want at the byte from, and, if whole, nothing after
 * it; where not, as same_text says, with out's own lines and steps.
 */
testing::AssertionResult holds_at(const std::string &out, size_t from,
    const std::string &want, bool whole = false);

/*
 * Fails the current test unless every step of the trace of test idx
 * follows from the one before it and the answers the oracle gives, and
 * result is the least answer over the interval the last step left.  The
 * answers are the test function's values while a budget that starts at
 * budget lasts, and 0 after, taken in the order the search must ask: m1,
 * then m2, at every step, then the last interval from its low end.  It
 * stops at the first step that does not, naming it and what it holds.
 */
void expect_by_rule(
    int idx, const trace &t, long long result, int budget = 120);

#endif
