/* oracle.cpp - the test functions A*x*x + B*x + C and their budget */
/* SPDX-License-Identifier: ISC */
#include "oracle.h"

#include <climits>

namespace {

struct coef {
	long long a, b, c;
};

constexpr coef coef_table[] = {
	{ 2, 3, 2 },
	{ 0, 1, 1 },
	{ 0, -1, 1 },
	{ 1, -200000000, 1 },
	{ 1, 200000000, 1 },
	{ 0, 0, 1 },
	{ 15, 1231542, 15241 },
	{ 15, -1231542, 15241 },
	{ 5, 12542, -141 },
	{ 5, -12542, 141 },
	{ 0, 5, 10 },
	{ 10, 1242, 11 },
	{ 10, -12, 152 },
	{ 5, 12, -141 },
	{ 5, -12, 141 },
	{ 2, 2, 0 },
	{ 1, 2, 1 },
	{ 1, 6, 9 },
	{ 4, 4, 1 },
	{ 9, 6, 1 },
};

constexpr long long
mag(long long v)
{
	return v < 0 ? -v : v;
}

/* The largest |x| of the search range. */
constexpr long long x_max = mag(search_lo) > mag(search_hi) ? mag(search_lo)
							    : mag(search_hi);

/*
 * Every step of the evaluation stays below this in magnitude.  The largest
 * value in the table, row 6 at 1e8, is about 1.5e17, just above 2^57; the
 * bound leaves a factor of 32 below 2^63, where long long overflows.
 */
constexpr long long value_max = 1LL << 58;

/*
 * Bounds each step of ((a*x) + b)*x + c over |x| <= x_max by the sum of
 * the magnitudes, each division guarding the multiplication after it.
 */
constexpr bool
fits(const coef &r)
{
	if (mag(r.a) >= value_max / x_max)
		return false;
	long long ax = mag(r.a) * x_max;
	if (mag(r.b) >= value_max - ax)
		return false;
	long long axb = ax + mag(r.b);
	if (axb >= value_max / x_max)
		return false;
	long long axbx = axb * x_max;
	return mag(r.c) < value_max - axbx;
}

constexpr bool
all_fit()
{
	for (const coef &r : coef_table)
		if (!fits(r))
			return false;
	return true;
}

static_assert(sizeof coef_table / sizeof coef_table[0] == ntests,
    "one row for every test");
static_assert(
    all_fit(), "a row's values must stay below 2^58 over the search range");

} // namespace

int count_ss = 120;

long long
function(int idx, int x)
{
	int c = count_ss;

	/* As this call finds it: the call that finds 0 is still answered. */
	if (c != INT_MIN)
		count_ss = c - 1;
	if (c < 0 || idx < 0 || idx >= ntests)
		return 0;

	const coef &r = coef_table[idx];
	long long v = x;
	return (r.a * v + r.b) * v + r.c;
}
