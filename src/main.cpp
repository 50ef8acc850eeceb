/* main.cpp - reads the test number, runs the search, writes the minimum */
/* SPDX-License-Identifier: ISC */
#include "io.h"
#include "oracle.h"
#include "search.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef HAVE___FSETLOCKING
#include <stdio_ext.h>
#endif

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
	 * The program's own work is of the order of process start-up (half
	 * of it on test 5, half as much again on test 0), so what start-up
	 * costs counts: stdio gets buffers that need no malloc, and standard
	 * output no locking, which this single-threaded program has no use
	 * for.  For the same reason the input is read and the error flags
	 * are tested with the _unlocked forms: a long run of white space or
	 * zeros before the number would otherwise cost a call and a lock
	 * for every character.  Even on a terminal the output is fully
	 * buffered: the whole run takes milliseconds.
	 */
	static char in_buf[BUFSIZ];
	static char out_buf[BUFSIZ];
	setvbuf(stdin, in_buf, _IOFBF, sizeof in_buf);
	setvbuf(stdout, out_buf, _IOFBF, sizeof out_buf);
#ifdef HAVE___FSETLOCKING
	__fsetlocking(stdout, FSETLOCKING_BYCALLER);
#endif

	long long test_no = 0;
	const char *why = read_number(stdin, &test_no);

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

	if (close_stream(stdout) != 0) {
		fprintf(stderr,
		    "ternary-search: cannot write standard output: %s\n",
		    strerror(errno));
		return 1;
	}
	return 0;
}
