/* peer.c - the plain C program that ternary-search is measured against */
/* SPDX-License-Identifier: ISC */
/*
 * The same work done the plain way: the same evaluator and search, the
 * number read with scanf("%lld") and every line written with printf, with
 * no checks of the input or the output.  Built with the C compiler at -O2.
 */
#include <stdio.h>

static const long long coef[20][3] = {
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

static int count_ss = 120;

static long long
function(int idx, int x)
{
	if (count_ss-- < 0)
		return 0;
	return (coef[idx][0] * x + coef[idx][1]) * x + coef[idx][2];
}

int
main(void)
{
	long long test_no = 0, lo = -100000000, hi = 100000000;

	scanf("%lld", &test_no);
	while (hi - lo > 3) {
		long long d = hi - lo;
		long long m1 = lo + d / 3, m2 = lo + 2 * d / 3;
		long long f1 = function((int)test_no, (int)m1);
		long long f2 = function((int)test_no, (int)m2);
		printf("%lld\n%lld ", f1, f2);
		if (f1 < f2) {
			hi = m2;
		} else if (f2 < f1) {
			lo = m1;
		} else {
			hi = m2;
			lo = m1;
		}
		printf("\n%lld\n%lld %lld %lld\n\n", m1, m2, lo, hi);
	}
	long long best = function((int)test_no, (int)lo);
	for (long long i = lo + 1; i <= hi; i++) {
		long long f = function((int)test_no, (int)i);
		if (f < best)
			best = f;
	}
	printf("%lld", best);
	return 0;
}
