/* expected_runs.h - what each test number's run must come to */
/* SPDX-License-Identifier: ISC */
#ifndef EXPECTED_RUNS_H
#define EXPECTED_RUNS_H

struct expected_run {
	int test_no;
	long long result;
	int steps;
	int calls;	  /* evaluations the run is charged */
	long long lo, hi; /* the final interval */
};

/* The given figures of every test number's run. */
inline const expected_run expected_runs[] = {
	{ 0, 1, 45, 94, -2, 1 },
	{ 1, -99999999, 44, 91, -100000000, -99999998 },
	{ 2, -99999999, 45, 94, 99999997, 100000000 },
	{ 3, -9999999999999999, 45, 94, 99999997, 100000000 },
	{ 4, -9999999999999999, 44, 91, -100000000, -99999998 },
	{ 5, 1, 17, 37, -7, -5 },
	{ 6, -25278246386, 45, 94, -41052, -41049 },
	{ 7, -25278246386, 45, 94, 41050, 41053 },
	{ 8, -7865229, 45, 94, -1255, -1252 },
	{ 9, -7864947, 45, 94, 1253, 1256 },
	{ 10, -499999990, 44, 91, -100000000, -99999998 },
	{ 11, -38553, 45, 94, -63, -60 },
	{ 12, 150, 45, 94, -1, 2 },
	{ 13, -148, 45, 94, -2, 1 },
	{ 14, 134, 45, 93, 0, 2 },
	{ 15, 0, 40, 82, -1, 0 },
	{ 16, 0, 45, 94, -2, 1 },
	{ 17, 0, 45, 94, -4, -1 },
	{ 18, 1, 40, 82, -1, 0 },
	{ 19, 1, 45, 94, -1, 2 },
};

#endif
