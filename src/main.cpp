/* main.cpp - reads the test number, runs the search, writes the minimum */
/* SPDX-License-Identifier: ISC */
#include "oracle.h"
#include "search.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <stdio_ext.h>

/* isspace() of the C locale, which this program never leaves. */
static bool
is_space(int ch)
{
	return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

/*
 * Reads a number as scanf's "%lld" would: white space skipped, an optional
 * sign, then decimal digits up to the first other character, which is left
 * unread.  Unlike scanf, a value beyond the 64-bit range is reported, and
 * reading stops at the digit that takes it there.  Returns nullptr with the
 * number stored, or why there is none; on a read error the stream's error
 * flag is set and errno holds the reason.
 */
static const char *
read_number(long long *out)
{
	int ch;
	bool neg = false;
	bool digits = false;
	long long v = 0;

	do
		ch = getchar();
	while (is_space(ch));
	if (ch == EOF)
		return "no test number on standard input";
	if (ch == '-' || ch == '+') {
		neg = ch == '-';
		ch = getchar();
	}
	/* Accumulated toward its sign, so that LLONG_MIN is reachable too. */
	for (; isdigit(ch); ch = getchar()) {
		int d = ch - '0';
		if (neg ? v < (LLONG_MIN + d) / 10 : v > (LLONG_MAX - d) / 10)
			return "test number is beyond the 64-bit range";
		v = v * 10 + (neg ? -d : d);
		digits = true;
	}
	if (ch != EOF)
		ungetc(ch, stdin);
	if (!digits)
		return "test number is not a decimal integer";
	*out = v;
	return nullptr;
}

/*
 * Closes standard output, which flushes it.  A write that failed earlier
 * shows only in the error flag, and some file systems report a failed
 * write only on close.  Returns 0, or -1 with errno set.
 */
static int
close_stdout()
{
	bool failed = ferror_unlocked(stdout);

	if (fclose(stdout) != 0)
		return -1;
	if (failed) {
		/* The failed write's own reason is gone by now. */
		errno = EIO;
		return -1;
	}
	return 0;
}

/*
 * ternary-search: reads a test number on standard input and finds the
 * minimum of that test function over the search range by integer ternary
 * search, writing five lines per narrowing step and then the minimum, with
 * no newline after it.  Exits 1 on bad input or when the output cannot be
 * written.
 */
int
main()
{
	/*
	 * Start-up costs more than the search itself, so stdio gets buffers
	 * that need no malloc, and standard output no locking, which this
	 * single-threaded program has no use for (its error flags are read
	 * with the _unlocked forms for the same reason).  Even on a terminal
	 * the output is fully buffered: the whole run takes milliseconds.
	 */
	static char in_buf[BUFSIZ];
	static char out_buf[BUFSIZ];
	setvbuf(stdin, in_buf, _IOFBF, sizeof in_buf);
	setvbuf(stdout, out_buf, _IOFBF, sizeof out_buf);
	__fsetlocking(stdout, FSETLOCKING_BYCALLER);

	long long test_no = 0;
	const char *why = read_number(&test_no);

	if (ferror_unlocked(stdin)) {
		fprintf(stderr,
		    "ternary-search: cannot read standard input: %s\n",
		    strerror(errno));
		return 1;
	}
	if (why != nullptr) {
		fprintf(stderr, "ternary-search: %s\n", why);
		return 1;
	}
	/* Checked as read, before function() gets only the low 32 bits. */
	if (test_no < 0 || test_no >= ntests) {
		fprintf(stderr,
		    "ternary-search: test number %lld is out of range 0-%d\n",
		    test_no, ntests - 1);
		return 1;
	}

	printf("%lld", search(static_cast<int>(test_no)));

	if (close_stdout() != 0) {
		fprintf(stderr,
		    "ternary-search: cannot write standard output: %s\n",
		    strerror(errno));
		return 1;
	}
	return 0;
}
