/* inout_test.cpp - the reader against scanf, and the close */
/* SPDX-License-Identifier: ISC */
#include "inout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

const std::string beyond = "test number is beyond the 64-bit range";

/* Shows an input with its unprintable bytes escaped. */
std::string
shown(const std::string &s)
{
	std::string v;
	char buf[8];

	for (char c : s) {
		auto ch = static_cast<unsigned char>(c);
		if (ch >= ' ' && ch < 0x7f && ch != '\\') {
			v += static_cast<char>(ch);
		} else {
			snprintf(buf, sizeof buf, "\\x%02x", ch);
			v += buf;
		}
	}
	return v;
}

/* A stream reading a copy of s, NUL bytes and all. */
FILE *
open_string(std::vector<char> &copy, const std::string &s)
{
	copy.assign(s.begin(), s.end());
	copy.push_back('\0');
	return fmemopen(copy.data(), s.size(), "r");
}

/*
 * Reads s with fscanf("%lld") and with read_number from identical streams
 * and fails unless both take the same number, or none, and stop at the
 * same place.  Where scanf overflows, the reader must say so, having
 * stopped just after the digit that takes the number past the range.
 */
void
expect_as_scanf(const std::string &s)
{
	SCOPED_TRACE("input \"" + shown(s) + "\"");
	std::vector<char> copy_a;
	std::vector<char> copy_b;
	FILE *a = open_string(copy_a, s);
	FILE *b = open_string(copy_b, s);
	ASSERT_NE(a, nullptr);
	ASSERT_NE(b, nullptr);

	long long want = 0;
	errno = 0;
	int n = fscanf(a, "%lld", &want);
	int scan_errno = errno;
	long scan_end = ftell(a);

	long long got = 0;
	const char *why = read_number(b, &got);
	long read_end = ftell(b);
	EXPECT_FALSE(ferror(b));
	fclose(a);
	fclose(b);

	if (n == 1 && scan_errno == ERANGE) {
		ASSERT_NE(why, nullptr);
		EXPECT_EQ(why, beyond);
		/*
		 * The digits scanf took end at scan_end.  Past the leading
		 * zeros, the 19th digit takes the number out of range when
		 * the first 19 exceed the limit, else the 20th does.
		 */
		auto end = static_cast<size_t>(scan_end);
		size_t run = end;
		while (run > 0 && s[run - 1] >= '0' && s[run - 1] <= '9')
			run--;
		size_t first = run;
		while (s[first] == '0')
			first++;
		const char *limit = run > 0 && s[run - 1] == '-'
		    ? "9223372036854775808"
		    : "9223372036854775807";
		size_t taken =
		    end - first >= 19 && s.compare(first, 19, limit) > 0 ? 19
									 : 20;
		EXPECT_EQ(read_end, static_cast<long>(first + taken));
		return;
	}
	EXPECT_EQ(read_end, scan_end);
	if (n == 1) {
		EXPECT_EQ(why, nullptr) << why;
		EXPECT_EQ(got, want);
	} else if (n == 0) {
		ASSERT_NE(why, nullptr);
		EXPECT_STREQ(why, "test number is not a decimal integer");
	} else {
		ASSERT_NE(why, nullptr);
		EXPECT_STREQ(why, "no test number on standard input");
	}
}

const std::vector<std::string> spaces = { "", " ", "\t", "\n", "\v", "\f", "\r",
	" \t\n\v\f\r" };
const std::vector<std::string> signs = { "", "+", "-", "--", "++", "+-", "-+" };
const std::vector<std::string> bodies = { "", "0", "5", "19", "007", "20",
	"00000000000000000000000000019", "4294967301", "9223372036854775806",
	"9223372036854775807", "9223372036854775808", "9223372036854775809",
	"09223372036854775808", "18446744073709551616", "99999999999999999999",
	"1234567890123456789012345678901234567890" };
const std::vector<std::string> endings = { "", " ", "\n", "\v", "x", "e5", ".",
	".5", std::string(1, '\0'),
	std::string("\0"
		    "7",
	    2),
	"\x80", "\xb9", "\xff", "-", "+5", " 5" };

TEST(Reader, ReadsAsScanfEveryCombination)
{
	for (const std::string &sp : spaces)
		for (const std::string &sign : signs)
			for (const std::string &body : bodies)
				for (const std::string &end : endings)
					expect_as_scanf(sp + sign + body + end);
}

TEST(Reader, ReadsAsScanfEveryByteAroundANumber)
{
	for (int b = 0; b < 256; b++) {
		std::string ch(1, static_cast<char>(b));
		expect_as_scanf(ch);
		expect_as_scanf(ch + "7");
		expect_as_scanf("7" + ch);
		expect_as_scanf("-" + ch + "7");
	}
}

/* Strings of the pieces above and random bytes, in random order. */
TEST(Reader, ReadsAsScanfGeneratedInputs)
{
	const std::vector<std::string> *pieces[] = { &spaces, &signs, &bodies,
		&endings };
	std::mt19937 gen(20261220);

	for (int n = 0; n < 20000; n++) {
		std::string s;
		int count = std::uniform_int_distribution<>(1, 6)(gen);
		for (int i = 0; i < count; i++) {
			int kind = std::uniform_int_distribution<>(0, 5)(gen);
			if (kind < 4) {
				const auto &set = *pieces[kind];
				s += set[std::uniform_int_distribution<size_t>(
				    0, set.size() - 1)(gen)];
			} else if (kind == 4) {
				s += std::string(
				    std::uniform_int_distribution<size_t>(
					1, 30)(gen),
				    static_cast<char>('0' +
					std::uniform_int_distribution<>(0, 9)(
					    gen)));
			} else {
				s += static_cast<char>(
				    std::uniform_int_distribution<>(0, 255)(
					gen));
			}
		}
		expect_as_scanf(s);
	}
}

TEST(Reader, ReportsAReadError)
{
	int fd = open("/", O_RDONLY);
	ASSERT_GE(fd, 0);
	FILE *f = fdopen(fd, "r");
	ASSERT_NE(f, nullptr);
	long long v = 0;
	errno = 0;
	EXPECT_NE(read_number(f, &v), nullptr);
	EXPECT_TRUE(ferror(f));
	EXPECT_EQ(errno, EISDIR);
	fclose(f);
}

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
