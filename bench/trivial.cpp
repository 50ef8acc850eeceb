/* trivial.cpp - does nothing, so that its cost is that of process start-up */
int
main()
{
	return 0;
}
