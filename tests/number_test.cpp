/* number_test.cpp - numbers written as printf's "%lld" writes them */
/* SPDX-License-Identifier: ISC */
#include "inout.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

/*
 * The edges of the decimal form: 0, one each way, the ends of long long,
 * and every power of ten with the number below it, of either sign.
 */
std::vector<long long>
edges()
{
	std::vector<long long> v = { 0, 1, -1, LLONG_MAX, LLONG_MIN,
		LLONG_MAX - 1, LLONG_MIN + 1 };
	for (long long p = 1;; p *= 10) {
		v.insert(v.end(), { p, p - 1, -p, -(p - 1) });
		if (p > LLONG_MAX / 10)
			break;
	}
	return v;
}

TEST(Number, WritesAsPrintfAtTheEdges)
{
	for (long long v : edges()) {
		char want[32];
		int n = snprintf(want, sizeof want, "%lld", v);
		ASSERT_GT(n, 0);

		/* Room for number_max characters, and a guard after them. */
		char got[number_max + 4];
		memset(got, '#', sizeof got);
		char *end = put_number(got, v);
		ASSERT_GE(end, got);
		ASSERT_LE(end, got + number_max);
		EXPECT_EQ(std::string(got, end), want) << v;
		EXPECT_EQ(
		    std::string(end, got + sizeof got).find_first_not_of('#'),
		    std::string::npos)
		    << "written beyond the number: " << v;
	}
}

/* The longest number takes all of number_max. */
TEST(Number, LongestFillsItsRoom)
{
	char got[number_max];
	EXPECT_EQ(put_number(got, LLONG_MIN), got + number_max);
	EXPECT_EQ(std::string(got, number_max), "-9223372036854775808");
}

} // namespace
