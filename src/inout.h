/* inout.h - standard input and output: the test number, errors, the close */
/* SPDX-License-Identifier: ISC */
#ifndef INOUT_H
#define INOUT_H

#include <charconv>
#include <cstdio>

/* Where the C library has no unlocked form, the locking one serves. */
#ifndef HAVE_FERROR_UNLOCKED
#define ferror_unlocked ferror
#endif
#ifndef HAVE_GETC_UNLOCKED
#define getc_unlocked getc
#endif

/* The most characters a long long takes in decimal: a sign and 19 digits. */
constexpr int number_max = 20;

/*
 * Writes v at p as printf's "%lld" would, whatever the locale, and returns
 * the end of it.  p must have room for number_max characters.
 */
inline char *
put_number(char *p, long long v)
{
	return std::to_chars(p, p + number_max, v).ptr;
}

/*
 * Gives the standard streams buffers of their own: standard output's large
 * enough for the longest output, so that it is written in one piece at the
 * end, and standard error's by line, so that each message is.  Standard
 * input is read in binary mode where the C library has a text mode.
 */
void setup_stdio();

/*
 * Reads a number from in as scanf's "%lld" would: white space skipped, an
 * optional sign, then decimal digits up to the first other character,
 * which is left unread.  Unlike scanf, a value beyond the 64-bit range is
 * reported, and reading stops just after the digit that takes it there.
 * Returns nullptr with the number stored, or why there is none; on a read
 * error the stream's error flag is set and errno holds the reason.  The
 * stream is read without taking its lock: it must not be shared with
 * another thread meanwhile.
 */
const char *read_number(FILE *in, long long *out);

/*
 * Flushes and closes out, and returns 0 when everything written to it
 * arrived.  Otherwise returns EOF with errno set to the reason, or to 0
 * when only the error flag shows that an earlier write failed, whose
 * reason is gone.
 */
int close_stream(FILE *out);

/*
 * Writes "ternary-search: ", the message and, unless errnum is 0, ": " and
 * the reason errnum names, as one line on standard error.
 */
void report(int errnum, const char *fmt, ...)
    __attribute__((format(printf, 2, 3)));

#endif
