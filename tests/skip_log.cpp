/* skip_log.cpp - the reason of each test that skips, written to $SKIP_LOG */
/* SPDX-License-Identifier: ISC */
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace {

/*
 * Appends "Suite.Name: why", the first line of its message, for each test
 * that GTEST_SKIP ends, as the checks of the build do, so that the end of
 * a ctest run names the reason.
 */
class skip_log : public testing::EmptyTestEventListener {
	void
	OnTestEnd(const testing::TestInfo &info) override
	{
		const char *log = std::getenv("SKIP_LOG");
		const testing::TestResult *result = info.result();
		if (log == nullptr || *log == '\0' || !result->Skipped())
			return;
		std::string why;
		for (int i = 0; i < result->total_part_count(); i++) {
			const testing::TestPartResult &part =
			    result->GetTestPartResult(i);
			if (part.skipped()) {
				why = part.message();
				why.erase(std::min(why.find('\n'), why.size()));
			}
		}
		FILE *f = std::fopen(log, "a");
		if (f == nullptr)
			return;
		std::fprintf(f, "%s.%s: %s\n", info.test_suite_name(),
		    info.name(),
		    why.empty() ? "GTEST_SKIP gave no reason" : why.c_str());
		std::fclose(f);
	}
};

/* Registered as the suite starts, before main's InitGoogleTest. */
const bool registered = [] {
	testing::UnitTest::GetInstance()->listeners().Append(new skip_log);
	return true;
}();

} // namespace
