/* search_test.cpp - what each search spends of the budget and what it finds */
/* SPDX-License-Identifier: ISC */
#include "expected_runs.h"
#include "oracle.h"
#include "search.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

struct traced {
	long long best;
	int spent;
	std::string trace;
};

/* Runs one search from a fresh budget, keeping what it writes. */
traced
run_search(int idx)
{
	traced t{ 0, 0, "" };
	FILE *f = tmpfile();
	if (f == nullptr) {
		ADD_FAILURE() << "tmpfile failed";
		return t;
	}
	fflush(stdout);
	int saved = dup(1);
	dup2(fileno(f), 1);

	count_ss = 120;
	t.best = search(idx);
	t.spent = 120 - count_ss;

	fflush(stdout);
	dup2(saved, 1);
	close(saved);
	rewind(f);
	int ch;
	while ((ch = getc(f)) != EOF)
		t.trace += static_cast<char>(ch);
	fclose(f);
	return t;
}

TEST(Search, EachTestSpendsItsCallsAndFindsItsMinimum)
{
	for (const expected_run &e : expected_runs) {
		SCOPED_TRACE("test " + std::to_string(e.test_no));
		traced t = run_search(e.test_no);
		EXPECT_EQ(t.spent, e.calls);
		EXPECT_EQ(t.best, e.result);
		EXPECT_EQ(std::count(t.trace.begin(), t.trace.end(), '\n'),
		    5 * e.steps);
	}
}

} // namespace
