/* trace.cpp - a search trace read back and checked by the narrowing rule */
/* SPDX-License-Identifier: ISC */
#include "trace.h"

#include "oracle.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr size_t npos = std::string::npos;

/*
 * The line of text from pos to its newline, in quotes, its invisible bytes
 * escaped, cut at 160 characters.
 */
std::string
shown_line(const std::string &text, size_t pos)
{
	if (pos >= text.size())
		return "(the end)";
	std::string s = "\"";
	size_t end = std::min(text.find('\n', pos), text.size() - 1);
	size_t i = pos;
	for (; i < text.size() && i <= end && s.size() < 160; i++) {
		auto c = static_cast<unsigned char>(text[i]);
		if (c == '\n') {
			s += "\\n";
		} else if (c == '\t') {
			s += "\\t";
		} else if (c == '\\' || c == '"') {
			s += '\\';
			s += static_cast<char>(c);
		} else if (c < 0x20 || c >= 0x7f) {
			char hex[5];
			std::snprintf(hex, sizeof hex, "\\x%02x", c);
			s += hex;
		} else {
			s += static_cast<char>(c);
		}
	}
	return s + "\"";
}

/* Where the byte at pos stands: its line, and the step whose lines hold it. */
std::string
place(const std::string &text, size_t pos)
{
	size_t line = 1;
	for (size_t i = 0; i < pos && i < text.size(); i++)
		if (text[i] == '\n')
			line++;
	return "line " + std::to_string(line) + " (step " +
	    std::to_string((line - 1) / 5 + 1) + "'s line " +
	    std::to_string((line - 1) % 5 + 1) + " of 5, or the result)";
}

size_t
line_start(const std::string &text, size_t pos)
{
	size_t nl = pos == 0 ? npos : text.rfind('\n', pos - 1);
	return nl == npos ? 0 : nl + 1;
}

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
			take_text(out, at, "\n\n"))) {
			t.stop = at;
			break;
		}
		t.steps.push_back(s);
		pos = at;
	}
	t.rest = out.substr(pos);
	return t;
}

testing::AssertionResult
steps_then(const std::string &out, const trace &t, const std::string &rest)
{
	if (t.rest == rest)
		return testing::AssertionSuccess();
	/* Past the result where it follows the steps, else the failed line. */
	size_t at = out.size() - t.rest.size();
	if (!rest.empty() && t.rest.compare(0, rest.size(), rest) == 0 &&
	    t.stop <= at + rest.size())
		at += rest.size();
	else
		at = line_start(out, std::min(t.stop, out.size()));
	return testing::AssertionFailure()
	    << "after " << t.steps.size() << " whole steps, at "
	    << place(out, at) << ", the output is not a step "
	    << "\"%lld\\n%lld \\n%lld\\n%lld %lld %lld\\n\\n\" nor the end \""
	    << rest << "\": " << shown_line(out, at);
}

testing::AssertionResult
same_text(const std::string &got, const std::string &want)
{
	return holds_at(got, 0, want, true);
}

testing::AssertionResult
holds_at(
    const std::string &out, size_t from, const std::string &want, bool whole)
{
	size_t end =
	    whole ? out.size() : std::min(out.size(), from + want.size());
	if (from <= out.size() && out.compare(from, end - from, want) == 0)
		return testing::AssertionSuccess();
	from = std::min(from, out.size());
	size_t i = from;
	while (i < end && i - from < want.size() && out[i] == want[i - from])
		i++;
	/* Each side from the start of the line that differs. */
	size_t at = line_start(out, i);
	size_t want_at = at < from ? 0 : line_start(want, at - from);
	return testing::AssertionFailure()
	    << "the output differs at byte " << i + 1 << ", " << place(out, i)
	    << ":\n  wanted " << shown_line(want, want_at) << "\n  got    "
	    << shown_line(out, std::max(at, from));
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
		ASSERT_GT(hi - lo, 3)
		    << "step " << n + 1 << " comes after the interval " << lo
		    << ".." << hi;
		long long d = hi - lo;
		long long v1 = answer(lo + d / 3);
		long long v2 = answer(lo + 2 * d / 3);
		/* Equal values move both ends. */
		const step want = { v1, v2, lo + d / 3, lo + 2 * d / 3,
			v1 < v2 ? lo : lo + d / 3,
			v2 < v1 ? hi : lo + 2 * d / 3 };
		const char *const names[] = { "m1", "m2", "f1", "f2", "lo",
			"hi" };
		const long long got[] = { s.m1, s.m2, s.f1, s.f2, s.lo, s.hi };
		const long long wanted[] = { want.m1, want.m2, want.f1, want.f2,
			want.lo, want.hi };
		for (size_t k = 0; k < 6; k++)
			ASSERT_EQ(got[k], wanted[k])
			    << "step " << n + 1 << " (lines " << 5 * n + 1
			    << "-" << 5 * n + 5 << ") writes " << names[k]
			    << " " << got[k] << " where the interval " << lo
			    << ".." << hi << " gives " << wanted[k] << ": f1 "
			    << s.f1 << ", f2 " << s.f2 << ", m1 " << s.m1
			    << ", m2 " << s.m2 << ", lo " << s.lo << ", hi "
			    << s.hi;
		lo = s.lo;
		hi = s.hi;
	}
	ASSERT_LE(hi - lo, 3) << "the steps stop at " << lo << ".." << hi;
	long long least = answer(lo);
	for (long long x = lo + 1; x <= hi; x++)
		least = std::min(least, answer(x));
	EXPECT_EQ(result, least);
}
