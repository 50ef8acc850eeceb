/* trace.cpp - a search trace read back and checked by the narrowing rule */
/* SPDX-License-Identifier: ISC */
#include "trace.h"

#include "oracle.h"

#include <gtest/gtest.h>

namespace {

/*
 * Takes a number at s[pos] as "%lld" writes it (no plus sign, no leading
 * zeros, no "-0"), moving pos past it.
 */
bool
take_number(const std::string &s, size_t &pos, long long &v)
{
	size_t start = pos;
	size_t digits;

	if (pos < s.size() && s[pos] == '-')
		pos++;
	digits = pos;
	while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9')
		pos++;
	if (pos == digits ||
	    (s[digits] == '0' && (pos - digits > 1 || digits > start)))
		return false;
	v = std::stoll(s.substr(start, pos - start));
	return true;
}

bool
take_text(const std::string &s, size_t &pos, const std::string &text)
{
	if (s.compare(pos, text.size(), text) != 0)
		return false;
	pos += text.size();
	return true;
}

/* The test function's value at x, from a budget of its own. */
long long
value(int idx, long long x)
{
	int saved = count_ss;
	count_ss = 120;
	long long v = function(idx, static_cast<int>(x));
	count_ss = saved;
	return v;
}

} // namespace

trace
parse_trace(const std::string &out)
{
	trace t;
	size_t pos = 0;
	step s{};

	for (;;) {
		size_t at = pos;
		if (!(take_number(out, at, s.f1) && take_text(out, at, "\n") &&
			take_number(out, at, s.f2) &&
			take_text(out, at, " \n") &&
			take_number(out, at, s.m1) &&
			take_text(out, at, "\n") &&
			take_number(out, at, s.m2) && take_text(out, at, " ") &&
			take_number(out, at, s.lo) && take_text(out, at, " ") &&
			take_number(out, at, s.hi) &&
			take_text(out, at, "\n\n")))
			break;
		t.steps.push_back(s);
		pos = at;
	}
	t.rest = out.substr(pos);
	return t;
}

void
expect_by_rule(int idx, const trace &t, long long result, int budget)
{
	long long lo = search_lo;
	long long hi = search_hi;
	/* The call that finds the budget at 0 is the last real one. */
	int left = budget;
	auto answer = [&](long long x) {
		return left-- >= 0 ? value(idx, x) : 0;
	};

	for (size_t n = 0; n < t.steps.size(); n++) {
		const step &s = t.steps[n];
		SCOPED_TRACE("step " + std::to_string(n + 1));
		ASSERT_GT(hi - lo, 3)
		    << "a step after the interval " << lo << ".." << hi;
		long long d = hi - lo;
		EXPECT_EQ(s.m1, lo + d / 3);
		EXPECT_EQ(s.m2, lo + 2 * d / 3);
		long long v1 = answer(s.m1);
		long long v2 = answer(s.m2);
		EXPECT_EQ(s.f1, v1);
		EXPECT_EQ(s.f2, v2);
		/* Equal values move both ends. */
		EXPECT_EQ(s.lo, v1 < v2 ? lo : s.m1);
		EXPECT_EQ(s.hi, v2 < v1 ? hi : s.m2);
		lo = s.lo;
		hi = s.hi;
	}
	ASSERT_LE(hi - lo, 3) << "the steps stop at " << lo << ".." << hi;
	long long least = answer(lo);
	for (long long x = lo + 1; x <= hi; x++)
		least = std::min(least, answer(x));
	EXPECT_EQ(result, least);
}
