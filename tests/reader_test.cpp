/* reader_test.cpp - the reader against scanf, and beyond the range by rule */
/* SPDX-License-Identifier: ISC */
#include "inout.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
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
 * Whether the number at the start of s, as scanf would take it (white space,
 * a sign, digits), lies beyond the 64-bit range, and if so where the reader
 * must stop: just after the digit that takes it there.  Past the leading
 * zeros, that is the 19th digit when the first 19 exceed the limit, else
 * the 20th.  C leaves scanf's result undefined there (glibc's gives
 * LLONG_MAX and ERANGE, wasi-libc's wraps), so this is the reference.
 */
bool
beyond_range(const std::string &s, size_t *stop)
{
	size_t i = 0;
	while (i < s.size() && isspace(static_cast<unsigned char>(s[i])))
		i++;
	bool neg = i < s.size() && s[i] == '-';
	if (i < s.size() && (s[i] == '-' || s[i] == '+'))
		i++;
	while (i < s.size() && s[i] == '0')
		i++;
	size_t first = i;
	while (i < s.size() && s[i] >= '0' && s[i] <= '9')
		i++;
	const char *limit = neg ? "9223372036854775808" : "9223372036854775807";
	size_t digits = i - first;
	bool over19 = digits >= 19 && s.compare(first, 19, limit) > 0;
	if (digits < 19 || (digits == 19 && !over19))
		return false;
	*stop = first + (over19 ? 19 : 20);
	return true;
}

/*
 * Reads s with fscanf("%lld") and with read_number from identical streams
 * and fails unless both take the same number, or none, and stop at the
 * same place.  Beyond the range the reader must say so, stopping where
 * beyond_range() says.
 */
void
expect_as_scanf(const std::string &s)
{
	SCOPED_TRACE("input \"" + shown(s) + "\"");
	std::vector<char> copy_a;
	std::vector<char> copy_b;
	FILE *b = open_string(copy_b, s);
	ASSERT_NE(b, nullptr);
	long long got = 0;
	const char *why = read_number(b, &got);
	long read_end = ftell(b);
	EXPECT_FALSE(ferror(b));
	fclose(b);

	size_t stop = 0;
	if (beyond_range(s, &stop)) {
		ASSERT_NE(why, nullptr);
		EXPECT_EQ(why, beyond);
		EXPECT_EQ(read_end, static_cast<long>(stop));
		return;
	}

	FILE *a = open_string(copy_a, s);
	ASSERT_NE(a, nullptr);
	long long want = 0;
	int n = fscanf(a, "%lld", &want);
	long scan_end = ftell(a);
	fclose(a);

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
#ifdef __wasi__
	/* node's WASI refuses to read a directory as a bad descriptor. */
	EXPECT_EQ(errno, EBADF) << strerror(errno);
#else
	EXPECT_EQ(errno, EISDIR) << strerror(errno);
#endif
	fclose(f);
}

} // namespace
