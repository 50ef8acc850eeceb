/* oracle.h - the budgeted evaluator of the twenty built-in test functions */
#ifndef ORACLE_H
#define ORACLE_H

/*
 * Evaluations left before the answers turn to 0.  It starts at 120 and
 * every call of function() lowers it by one, down to INT_MIN at most.
 */
extern int count_ss;

/*
 * Returns the value of test function idx (0-19) at x, or 0 once the
 * budget is spent or when idx names no test.  Every call is charged.
 * x must lie within -100000000..100000000, where no step can overflow.
 */
long long function(int idx, int x);

#endif
