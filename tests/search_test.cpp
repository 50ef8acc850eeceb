/* search_test.cpp - each search's every step, what it spends and finds */
/* SPDX-License-Identifier: ISC */
#include "expected_runs.h"
#include "oracle.h"
#include "ternary.h"
#include "trace.h"

#ifdef _WIN32
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

struct traced {
	long long best;
	int spent;
	std::string out;
};

/* Where a search writes its trace, and what it wrote once closed. */
struct capture {
	FILE *f;
#ifdef _WIN32
	std::string name;
#else
	char *text;
	size_t size;
#endif
};

#ifdef _WIN32
/*
 * Under wine tmpfile() fails when several test programs call it at once,
 * and MinGW has no memory stream: a file of this process's own.
 */
bool
open_capture(capture &c)
{
	static int made = 0;
	c.name = "search_test." + std::to_string(getpid()) + "." +
	    std::to_string(made++);
	c.f = fopen(c.name.c_str(), "w+b");
	return c.f != nullptr;
}

std::string
close_capture(capture &c)
{
	std::string out;
	int ch;

	rewind(c.f);
	while ((ch = getc(c.f)) != EOF)
		out += static_cast<char>(ch);
	fclose(c.f);
	remove(c.name.c_str());
	return out;
}
#else
bool
open_capture(capture &c)
{
	c.f = open_memstream(&c.text, &c.size);
	return c.f != nullptr;
}

std::string
close_capture(capture &c)
{
	if (fclose(c.f) != 0)
		ADD_FAILURE() << "the memory stream failed";
	std::string out(c.text, c.size);
	free(c.text);
	return out;
}
#endif

/* Runs one search from the given budget, keeping what it writes. */
traced
run_search(int idx, int budget = 120)
{
	traced t{ 0, 0, "" };
	capture c{};

	if (!open_capture(c)) {
		ADD_FAILURE() << "cannot open a stream for the trace";
		return t;
	}
	count_ss = budget;
	t.best = search(idx, c.f);
	t.spent = budget - count_ss;
	t.out = close_capture(c);
	return t;
}

/*
 * Each test's search: the calls it is charged, the minimum, the number of
 * steps and the last interval it must come to, and every step by the
 * narrowing rule.
 */
TEST(Search, EachTestFollowsTheRuleToItsMinimum)
{
	for (const expected_run &e : expected_runs) {
		SCOPED_TRACE("test " + std::to_string(e.test_no));
		traced t = run_search(e.test_no);
		EXPECT_EQ(t.spent, e.calls);
		EXPECT_EQ(t.best, e.result);
		trace tr = parse_trace(t.out);
		ASSERT_TRUE(steps_then(t.out, tr, ""));
		expect_by_rule(e.test_no, tr, t.best);
		ASSERT_EQ(tr.steps.size(), static_cast<size_t>(e.steps));
		EXPECT_EQ(tr.steps.back().lo, e.lo);
		EXPECT_EQ(tr.steps.back().hi, e.hi);
		if (HasFailure())
			return;
	}
}

/*
 * With one real answer left, only the first call of the search gets it,
 * and every later answer is 0, so the order of the calls shows in every
 * step: f1, asked first, is the real value at m1, and f2 is 0.
 */
TEST(Search, AsksForM1ThenM2)
{
	for (const expected_run &e : expected_runs) {
		SCOPED_TRACE("test " + std::to_string(e.test_no));
		traced t = run_search(e.test_no, 0);
		trace tr = parse_trace(t.out);
		ASSERT_TRUE(steps_then(t.out, tr, ""));
		expect_by_rule(e.test_no, tr, t.best, 0);
		if (HasFailure())
			return;
		ASSERT_FALSE(tr.steps.empty());
		const step &last = tr.steps.back();
		EXPECT_EQ(t.spent,
		    2 * static_cast<int>(tr.steps.size()) +
			static_cast<int>(last.hi - last.lo + 1));
		EXPECT_EQ(t.best, 0);
	}

	/* Test 0's first value is given: 2222222211111112 at -33333334. */
	traced t = run_search(0, 0);
	const std::string first = "2222222211111112\n0 \n"
				  "-33333334\n33333333 -33333334 100000000\n\n";
	EXPECT_TRUE(holds_at(t.out, 0, first));
}

} // namespace
