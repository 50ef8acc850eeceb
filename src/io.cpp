/* io.cpp - reading the test number and closing the output stream */
/* SPDX-License-Identifier: ISC */
#include "io.h"

#include <cerrno>
#include <climits>

/*
 * The C locale's white space and digits, which this program never leaves,
 * spelt out: isspace() and isdigit() would fetch the locale's table
 * through the C library on every call to give the same answer.
 */
static bool
is_space(int ch)
{
	return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

static bool
is_digit(int ch)
{
	return ch >= '0' && ch <= '9';
}

const char *
read_number(FILE *in, long long *out)
{
	int ch;
	bool neg = false;
	bool digits = false;
	long long v = 0;

	do
		ch = getc_unlocked(in);
	while (is_space(ch));
	if (ch == EOF)
		return "no test number on standard input";
	if (ch == '-' || ch == '+') {
		neg = ch == '-';
		ch = getc_unlocked(in);
	}
	/* Accumulated toward its sign, so that LLONG_MIN is reachable too. */
	for (; is_digit(ch); ch = getc_unlocked(in)) {
		int d = ch - '0';
		if (neg ? v < (LLONG_MIN + d) / 10 : v > (LLONG_MAX - d) / 10)
			return "test number is beyond the 64-bit range";
		v = v * 10 + (neg ? -d : d);
		digits = true;
	}
	if (ch != EOF)
		ungetc(ch, in);
	if (!digits)
		return "test number is not a decimal integer";
	*out = v;
	return nullptr;
}

int
close_stream(FILE *out)
{
	bool failed = ferror_unlocked(out);

	if (fclose(out) != 0)
		return EOF;
	if (failed) {
		/*
		 * The failed write's own reason is gone by now; EIO says no
		 * more than that it failed.
		 */
		errno = EIO;
		return EOF;
	}
	return 0;
}
