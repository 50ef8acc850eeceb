/* inout.cpp - standard input and output: the test number, errors, the close */
/* SPDX-License-Identifier: ISC */
#include "inout.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstring>

#ifdef HAVE__SETMODE
#include <fcntl.h>
#include <io.h>
#endif

namespace {

/*
 * The longest output, test 4's, is 3,490 bytes; BUFSIZ is as small as 512
 * on some C libraries.
 */
constexpr size_t out_size = 8192;

/*
 * The C locale's white space and digits, which this program never leaves,
 * spelt out: isspace() and isdigit() would fetch the locale's table
 * through the C library on every call to give the same answer.
 */
bool
is_space(int ch)
{
	return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

bool
is_digit(int ch)
{
	return ch >= '0' && ch <= '9';
}

/*
 * fprintf(stderr, ...) by way of vfprintf, which report() needs anyway:
 * every function the program imports costs the loader a lookup at start.
 */
__attribute__((format(printf, 1, 2))) void
say(const char *fmt, ...)
{
	va_list ap;

	va_start(ap, fmt);
	vfprintf(stderr, fmt, ap);
	va_end(ap);
}

} // namespace

/*
 * The program's own work is of the order of process start-up, so what
 * start-up costs counts: the buffers need no malloc.  Even on a terminal
 * the output is fully buffered: the whole run takes milliseconds.
 */
void
setup_stdio()
{
	static char in_buf[BUFSIZ];
	static char out_buf[out_size];
	static char err_buf[BUFSIZ];

#ifdef HAVE__SETMODE
	/* Read as the bytes they are: text mode ends the input at a Ctrl-Z. */
	_setmode(_fileno(stdin), _O_BINARY);
#endif
	setvbuf(stdin, in_buf, _IOFBF, sizeof in_buf);
	setvbuf(stdout, out_buf, _IOFBF, sizeof out_buf);
	setvbuf(stderr, err_buf, _IOLBF, sizeof err_buf);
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

/*
 * Flushed before the close, which then has nothing left to write: the
 * fclose() of Windows' msvcrt (as wine has it) returns 0 when its own
 * flush fails.
 */
int
close_stream(FILE *out)
{
	bool failed = ferror_unlocked(out);

	if (fflush(out) != 0) {
		int reason = errno;
		fclose(out);
		errno = reason;
		return EOF;
	}
	if (fclose(out) != 0)
		return EOF;
	if (failed) {
		errno = 0;
		return EOF;
	}
	return 0;
}

/*
 * Standard error is line-buffered (setup_stdio), so that the line goes out
 * in one write.
 */
void
report(int errnum, const char *fmt, ...)
{
	va_list ap;

	say("ternary-search: ");
	va_start(ap, fmt);
	vfprintf(stderr, fmt, ap);
	va_end(ap);
	if (errnum != 0)
		say(": %s\n", strerror(errnum));
	else
		say("\n");
}
