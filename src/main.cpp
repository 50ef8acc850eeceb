/* main.cpp - the traced integer ternary search over the test functions */
#include "oracle.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

/*
 * Reads a number as scanf's "%lld" would: white space skipped, an optional
 * sign, then decimal digits up to the first other character.  Unlike scanf,
 * a value beyond the 64-bit range is reported, not undefined.  Returns 0
 * with the value stored, or -1 once the reason is on standard error.
 */
static int
read_number(long long *out)
{
	int ch;
	bool neg = false;
	bool digits = false;
	bool big = false;
	long long v = 0;

	while ((ch = getchar()) != EOF && isspace(ch))
		;
	bool blank = ch == EOF;
	if (ch == '-' || ch == '+') {
		neg = ch == '-';
		ch = getchar();
	}
	/* Accumulated toward its sign, so that LLONG_MIN is reachable too. */
	for (; isdigit(ch); ch = getchar()) {
		int d = ch - '0';
		digits = true;
		if (neg ? v < (LLONG_MIN + d) / 10 : v > (LLONG_MAX - d) / 10)
			big = true;
		else
			v = v * 10 + (neg ? -d : d);
	}

	if (ferror(stdin)) {
		fprintf(stderr,
		    "ternary-search: cannot read standard input: %s\n",
		    strerror(errno));
		return -1;
	}
	const char *why = nullptr;
	if (blank)
		why = "no test number on standard input";
	else if (!digits)
		why = "test number is not a decimal integer";
	else if (big)
		why = "test number is beyond the 64-bit range";
	if (why != nullptr) {
		fprintf(stderr, "ternary-search: %s\n", why);
		return -1;
	}
	*out = v;
	return 0;
}

/*
 * ternary-search: reads a test number 0-19 on standard input and finds the
 * minimum of that test function over -100000000..100000000 by integer
 * ternary search, writing five lines per narrowing step and then the
 * minimum, with no newline after it.  Exits 1 on bad input or when the
 * output cannot be written.
 */
int
main()
{
	long long test_no;
	long long lo = -100000000;
	long long hi = 100000000;

	if (read_number(&test_no) != 0)
		return 1;
	/* Checked as read, before function() gets only the low 32 bits. */
	if (test_no < 0 || test_no > 19) {
		fprintf(stderr,
		    "ternary-search: test number %lld is out of range 0-19\n",
		    test_no);
		return 1;
	}
	int idx = static_cast<int>(test_no);

	/*
	 * From the full range this takes 17 to 45 steps and then scans 2 to 4
	 * points: at most 94 calls, well inside the 121 real answers.
	 */
	while (hi - lo > 3) {
		long long d = hi - lo;
		long long m1 = lo + d / 3;
		/* 2 * d / 3, not twice d / 3: from the full range, 33333333. */
		long long m2 = lo + 2 * d / 3;
		long long f1 = function(idx, static_cast<int>(m1));
		long long f2 = function(idx, static_cast<int>(m2));
		printf("%lld\n%lld ", f1, f2);
		/*
		 * The functions are convex, so equal answers put a minimum
		 * between the probes and both ends move in.
		 */
		if (f1 < f2) {
			hi = m2;
		} else if (f2 < f1) {
			lo = m1;
		} else {
			hi = m2;
			lo = m1;
		}
		printf("\n%lld\n%lld %lld %lld\n\n", m1, m2, lo, hi);
	}

	long long best = function(idx, static_cast<int>(lo));
	for (long long i = lo + 1; i <= hi; i++) {
		long long f = function(idx, static_cast<int>(i));
		if (f < best)
			best = f;
	}
	printf("%lld", best);

	/* The output is mostly still buffered, so a failed write shows here. */
	if (fflush(stdout) != 0 || ferror(stdout)) {
		fprintf(stderr,
		    "ternary-search: cannot write standard output: %s\n",
		    strerror(errno));
		return 1;
	}
	return 0;
}
