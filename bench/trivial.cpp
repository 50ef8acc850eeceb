/* trivial.cpp - does nothing, so that its cost is that of process start-up */
/* SPDX-License-Identifier: ISC */
int
main()
{
	return 0;
}
