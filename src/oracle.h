/* oracle.h - the budgeted evaluator of the built-in test functions */
/* SPDX-License-Identifier: ISC */
#ifndef ORACLE_H
#define ORACLE_H

/* The points searched, search_lo..search_hi, over which function() is exact. */
constexpr long long search_lo = -100000000;
constexpr long long search_hi = 100000000;

constexpr int ntests = 20;

/*
 * The evaluation budget.  A call that finds it at 0 or above gets a real
 * answer and one that finds it below 0 gets 0, so from its start of 120 a
 * process has 121 real answers.  Every call of function() lowers it by
 * one, down to INT_MIN at most.
 */
extern int count_ss;

/*
 * Returns the value of test function idx at x, or 0 once the budget is
 * spent or when idx names no test.  Every call is charged.  x must lie
 * within search_lo..search_hi, where no step can overflow.
 */
long long function(int idx, int x);

#endif
