/* io.h - reading the test number and closing the output stream */
/* SPDX-License-Identifier: ISC */
#ifndef IO_H
#define IO_H

#include <cstdio>

/* Where the C library has no unlocked form, the locking one serves. */
#ifndef HAVE_FERROR_UNLOCKED
#define ferror_unlocked ferror
#endif
#ifndef HAVE_GETC_UNLOCKED
#define getc_unlocked getc
#endif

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
 * Closes out, which flushes it, and returns 0 when everything written to
 * it arrived.  Otherwise returns EOF with errno set to the reason, or to
 * EIO when only the error flag shows that an earlier write failed.
 */
int close_stream(FILE *out);

#endif
