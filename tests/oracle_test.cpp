/* oracle_test.cpp - the test functions' values and the evaluation budget */
/* SPDX-License-Identifier: ISC */
#include "oracle.h"

#include <climits>
#include <string>

#include <gtest/gtest.h>

namespace {

/* Read during static initialisation, before any test can call function(). */
const int budget_at_start = count_ss;

struct value_case {
	int idx;
	int x;
	long long want;
};

/*
 * Worked out by hand from the rows' coefficients, beyond the three points
 * of every row below: the ends of the range, the largest value and the
 * points where a value is 0 or the budget could show.
 */
const value_case value_cases[] = {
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
	{ 15, -1, 0 },
	{ 5, -100000000, 1 },
	{ 5, 100000000, 1 },
	{ 5, INT_MIN, 1 },
};

/*
 * Every row at x = -1000, 0 and 1000, worked out by hand as
 * A*1000000 -/+ B*1000 + C, C and A*1000000 + B*1000 + C.  Three points
 * fix a quadratic, so a change to any one coefficient of a row shows in
 * at least one of its three values.
 */
const struct {
	int idx;
	long long at_minus, at_zero, at_plus;
} pinned_rows[] = {
	{ 0, 1997002, 2, 2003002 },
	{ 1, -999, 1, 1001 },
	{ 2, 1001, 1, -999 },
	{ 3, 200001000001, 1, -199998999999 },
	{ 4, -199998999999, 1, 200001000001 },
	{ 5, 1, 1, 1 },
	{ 6, -1216526759, 15241, 1246557241 },
	{ 7, 1246557241, 15241, -1216526759 },
	{ 8, -7542141, -141, 17541859 },
	{ 9, 17542141, 141, -7541859 },
	{ 10, -4990, 10, 5010 },
	{ 11, 8758011, 11, 11242011 },
	{ 12, 10012152, 152, 9988152 },
	{ 13, 4987859, -141, 5011859 },
	{ 14, 5012141, 141, 4988141 },
	{ 15, 1998000, 0, 2002000 },
	{ 16, 998001, 1, 1002001 },
	{ 17, 994009, 9, 1006009 },
	{ 18, 3996001, 1, 4004001 },
	{ 19, 8994001, 1, 9006001 },
};

/* A real answer, from a budget that has one left. */
long long
answer(int idx, int x)
{
	count_ss = 0;
	return function(idx, x);
}

TEST(Oracle, EveryRowAtThreePoints)
{
	int next = 0;
	for (const auto &r : pinned_rows) {
		SCOPED_TRACE("row " + std::to_string(r.idx));
		ASSERT_EQ(r.idx, next++) << "the rows are listed in order";
		EXPECT_EQ(answer(r.idx, -1000), r.at_minus);
		EXPECT_EQ(answer(r.idx, 0), r.at_zero);
		EXPECT_EQ(answer(r.idx, 1000), r.at_plus);
	}
	EXPECT_EQ(next, ntests) << "every row is listed";
}

TEST(Oracle, FirstCallOfAProcessIsRealAndCharged)
{
	EXPECT_EQ(budget_at_start, 120);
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

/*
 * From the start, 121 calls are real, the last of them finding the budget
 * at 0; every later call answers 0, whatever it asks, and lowers the
 * budget further.
 */
TEST(Oracle, BudgetGivesExactly121AnswersThenZero)
{
	count_ss = budget_at_start;
	for (int n = 1; n <= 121; n++)
		ASSERT_EQ(function(0, -1), 1) << "call " << n;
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
