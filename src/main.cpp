/* main.cpp - reads the test number, runs the search, writes the minimum */
/* SPDX-License-Identifier: ISC */
#include "inout.h"
#include "oracle.h"
#include "ternary.h"

#include <cerrno>
#include <cstdio>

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
	setup_stdio();

	long long test_no = 0;
	const char *why = read_number(stdin, &test_no);
	if (ferror_unlocked(stdin)) {
		report(errno, "cannot read standard input");
		return 1;
	}
	/*
	 * A seekable input's offset is moved back to where the reader stopped,
	 * for whatever reads it next: not every C library's exit gives back
	 * what its buffer read ahead.  On a pipe or a terminal this fails, and
	 * that is no error.
	 */
	fseek(stdin, 0, SEEK_CUR);
	if (why != nullptr) {
		report(0, "%s", why);
		return 1;
	}
	/* Checked as read, before function() gets only the low 32 bits. */
	if (test_no < 0 || test_no >= ntests) {
		report(0, "test number %lld is out of range 0-%d", test_no,
		    ntests - 1);
		return 1;
	}

	char best[number_max];
	char *end = put_number(best, search(static_cast<int>(test_no), stdout));
	fwrite(best, 1, static_cast<size_t>(end - best), stdout);

	if (close_stream(stdout) != 0) {
		report(errno, "cannot write standard output");
		return 1;
	}
	return 0;
}
