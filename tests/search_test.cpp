/* search_test.cpp - every step each search writes, what it spends and what it
 * finds */
/* SPDX-License-Identifier: ISC */
#include "expected_runs.h"
#include "oracle.h"
#include "ternary.h"
#include "trace.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

struct traced {
	long long best;
	int spent;
	std::string out;
};

/*
 * A file of this process's own in the working directory: under wine,
 * tmpfile() fails when several test programs call it at once.
 */
FILE *
capture_file(std::string &name)
{
	static int made = 0;
	name = "search_test." + std::to_string(getpid()) + "." +
	    std::to_string(made++);
	return fopen(name.c_str(), "w+b");
}

/* Runs one search from the given budget, keeping what it writes. */
traced
run_search(int idx, int budget = 120)
{
	traced t{ 0, 0, "" };
	std::string name;
	FILE *f = capture_file(name);
	int saved = -1;

	fflush(stdout);
	if (f == nullptr || (saved = dup(1)) < 0 || dup2(fileno(f), 1) < 0) {
		ADD_FAILURE() << "cannot capture standard output";
		if (saved >= 0)
			close(saved);
		if (f != nullptr)
			fclose(f);
		remove(name.c_str());
		return t;
	}

	count_ss = budget;
	t.best = search(idx);
	t.spent = budget - count_ss;

	fflush(stdout);
	if (dup2(saved, 1) < 0)
		ADD_FAILURE() << "cannot restore standard output";
	close(saved);
	rewind(f);
	int ch;
	while ((ch = getc(f)) != EOF)
		t.out += static_cast<char>(ch);
	fclose(f);
	remove(name.c_str());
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
		EXPECT_EQ(tr.rest, "");
		expect_by_rule(e.test_no, tr, t.best);
		ASSERT_EQ(tr.steps.size(), static_cast<size_t>(e.steps));
		EXPECT_EQ(tr.steps.back().lo, e.lo);
		EXPECT_EQ(tr.steps.back().hi, e.hi);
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
		EXPECT_EQ(tr.rest, "");
		expect_by_rule(e.test_no, tr, t.best, 0);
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
	EXPECT_EQ(t.out.substr(0, first.size()), first);
}

} // namespace
