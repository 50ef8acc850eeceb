/* close_test.cpp - what closing a stream tells of the writes before it */
/* SPDX-License-Identifier: ISC */
#include "inout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

namespace {

/* A stream on /dev/full, buffered or not, with one character written. */
FILE *
full_device(bool buffered)
{
	FILE *f = fopen("/dev/full", "w");
	if (f == nullptr)
		return nullptr;
	if (!buffered)
		setvbuf(f, nullptr, _IONBF, 0);
	fputc('x', f);
	return f;
}

/* A stream whose every write fails and leaves errno 0, unbuffered. */
FILE *
silent_failure()
{
	cookie_io_functions_t io{};
	io.write = [](void *, const char *, size_t) -> ssize_t {
		errno = 0;
		return -1;
	};
	FILE *f = fopencookie(nullptr, "w", io);
	if (f == nullptr)
		return nullptr;
	setvbuf(f, nullptr, _IONBF, 0);
	fputc('x', f);
	return f;
}

TEST(Close, ReportsWhatBecameOfTheWrites)
{
	if (access("/dev/full", W_OK) != 0)
		GTEST_SKIP() << "no /dev/full here";

	FILE *file = tmpfile();
	ASSERT_NE(file, nullptr);
	fputs("written", file);
	errno = ENOENT;
	EXPECT_EQ(close_stream(file), 0);

	/*
	 * The write failed already, and only the error flag tells: no
	 * reason is given, not even one left in errno since.
	 */
	for (FILE *failed : { full_device(false), silent_failure() }) {
		ASSERT_NE(failed, nullptr);
		ASSERT_TRUE(ferror(failed));
		errno = ENOSPC;
		EXPECT_EQ(close_stream(failed), EOF);
		EXPECT_EQ(errno, 0) << strerror(errno);
	}

	/* The write fails as the close flushes it. */
	FILE *pending = full_device(true);
	ASSERT_NE(pending, nullptr);
	ASSERT_FALSE(ferror(pending));
	errno = 0;
	EXPECT_EQ(close_stream(pending), EOF);
	EXPECT_EQ(errno, ENOSPC) << strerror(errno);

	/* The descriptor went away under the stream. */
	FILE *orphan = fdopen(dup(1), "w");
	ASSERT_NE(orphan, nullptr);
	fputs("lost", orphan);
	close(fileno(orphan));
	errno = 0;
	EXPECT_EQ(close_stream(orphan), EOF);
	EXPECT_EQ(errno, EBADF) << strerror(errno);
}

} // namespace
