/* oracle_test.cpp - the test functions' values and the evaluation budget */
/* SPDX-License-Identifier: ISC */
#include "oracle.h"

#include <climits>

#include <gtest/gtest.h>

namespace {

/* Read during static initialisation, before any test can call function(). */
const int budget_at_start = count_ss;

struct value_case {
	int idx;
	int x;
	long long want;
};

/* Worked out by hand from the rows' coefficients. */
const value_case value_cases[] = {
	{ 6, 1000, 1246557241 },	      /* 15e6 + 1231542e3 + 15241 */
	{ 3, -100000000, 30000000000000001 }, /* 1e16 + 2e16 + 1 */
	{ 3, 100000000, -9999999999999999 },  /* vertex at the high end */
	{ 4, -100000000, -9999999999999999 }, /* vertex at the low end */
	{ 4, 100000000, 30000000000000001 },
	{ 6, 100000000, 150123154200015241 }, /* the largest over the range */
	{ 7, -100000000, 150123154200015241 },
	{ 1, -100000000, -99999999 },
	{ 2, 100000000, -99999999 },
	{ 10, -100000000, -499999990 },
	{ 0, -1, 1 },
	{ 0, 0, 2 },
	{ 8, 0, -141 },
	{ 15, 0, 0 },
	{ 15, -1, 0 },
	{ 19, 0, 1 },
	{ 5, -100000000, 1 },
	{ 5, 0, 1 },
	{ 5, 100000000, 1 },
	{ 5, INT_MIN, 1 },
};

TEST(Oracle, BudgetStartsAt120)
{
	EXPECT_EQ(budget_at_start, 120);
}

TEST(Oracle, FirstCallOfAProcessIsRealAndCharged)
{
	count_ss = budget_at_start;
	EXPECT_EQ(function(6, 1000), 1246557241);
	EXPECT_EQ(count_ss, 119);
}

TEST(Oracle, ValuesWhileTheBudgetLasts)
{
	for (const value_case &c : value_cases) {
		count_ss = 1;
		EXPECT_EQ(function(c.idx, c.x), c.want)
		    << "row " << c.idx << " at " << c.x;
		EXPECT_EQ(count_ss, 0);
	}
}

TEST(Oracle, BudgetGivesExactly121Answers)
{
	count_ss = budget_at_start;
	for (int n = 1; n <= 121; n++)
		ASSERT_EQ(function(0, -1), 1) << "call " << n;
	EXPECT_EQ(count_ss, -1);
	EXPECT_EQ(function(0, -1), 0);
	EXPECT_EQ(count_ss, -2);
}

TEST(Oracle, SpentBudgetAnswersZeroAndKeepsFalling)
{
	count_ss = 0;
	EXPECT_EQ(function(0, -1), 1) << "the call that finds 0 is still real";
	EXPECT_EQ(count_ss, -1);
	EXPECT_EQ(function(0, -1), 0);
	EXPECT_EQ(count_ss, -2);
	EXPECT_EQ(function(6, 1000), 0);
	EXPECT_EQ(function(5, 0), 0);
	EXPECT_EQ(count_ss, -4);
}

TEST(Oracle, IndexOutsideTheTableIsChargedAndAnswersZero)
{
	for (int idx : { -1, 20, 21, INT_MIN, INT_MAX }) {
		count_ss = 5;
		EXPECT_EQ(function(idx, 1), 0) << "index " << idx;
		EXPECT_EQ(count_ss, 4) << "index " << idx;
	}
	count_ss = -3;
	EXPECT_EQ(function(20, 1), 0);
	EXPECT_EQ(count_ss, -4);
}

TEST(Oracle, BudgetStopsAtTheSmallestInt)
{
	count_ss = INT_MIN + 1;
	EXPECT_EQ(function(5, 0), 0);
	EXPECT_EQ(count_ss, INT_MIN);
	for (int n = 0; n < 3; n++) {
		EXPECT_EQ(function(5, 0), 0);
		EXPECT_EQ(count_ss, INT_MIN);
	}
}

} // namespace
