/* news_test.cpp - NEWS read into changelogs, and refused with its line shown */
/* SPDX-License-Identifier: ISC */
#include "news.h"

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Checks the NEWS reader and its helpers mainly by comparing whole strings. Good text passes
// through parse_news() into a vector of entries, which changelog() turns into a Debian changelog;
// refused text is judged by the message parse_news() returns, which is empty on success. The date
// functions are held to a fixed table, and the version order to the answers of the installed dpkg,
// a test that is skipped where dpkg does not answer.
const std::string pkg = "ternary-search";
// What stands between an entry's last item and its date: the end of the item's line, an empty line
// and the trailer. Debian's format wants one space before the dashes and two before the date. The
// name must stay the one changelog_of() passes on.
const std::string sig = "\n\n -- A Builder <a@b.example>  ";

// A refusal is recorded with EXPECT, not ASSERT, so the changelog is still built and the caller's
// comparison fails visibly as well. The entries go back through the reference for the caller to
// inspect.
std::string
changelog_of(const std::string &text, std::vector<news_entry> &entries)
{
	std::string why = parse_news(text, pkg, entries);
	EXPECT_EQ(why, "");
	return changelog(entries, pkg, "A Builder <a@b.example>");
}

TEST(News, EveryCharacterOfAnItemReachesTheChangelog)
{
	// Used both as input and as part of the expected output, so a single character expanded,
	// unescaped or dropped on the way makes the comparison fail. It also covers a continuation
	// line and an empty line between two items of one entry.
	const std::string items =
	    "  * One; [two] \\three \\\\n ${HOME} @PROJECT_NAME@ \"quoted\".\n"
	    "    <semicolon> <open> <close> <backslash> <end> stay as "
	    "written.\n"
	    "\n"
	    "  * Namé, naïve; after an empty line.";
	std::vector<news_entry> e;
	std::string got = changelog_of("ternary-search 1.0.0 (2026-12-20)\n\n" +
		items + "\n\nternary-search 0.9.0~rc1-2 (2026-02-28)\n\n" +
		"  * Older.\n",
	    e);
	// The heading's date moves down to the trailer, in RFC style with its weekday. An empty line
	// separates entries, but none follows the last.
	EXPECT_EQ(got,
	    "ternary-search (1.0.0) unstable; urgency=medium\n\n" + items +
		sig + "Sun, 20 Dec 2026 00:00:00 +0000\n\n" +
		"ternary-search (0.9.0~rc1-2) unstable; urgency=medium\n\n" +
		"  * Older." + sig + "Sat, 28 Feb 2026 00:00:00 +0000\n");
	// An ASSERT, since the lines below index both entries.
	ASSERT_EQ(e.size(), 2U);
	EXPECT_EQ(e[0].version, "1.0.0");
	EXPECT_EQ(e[0].date, "2026-12-20");
	EXPECT_EQ(e[0].line, 1);
	EXPECT_EQ(e[1].version, "0.9.0~rc1-2");
	EXPECT_EQ(e[1].date, "2026-02-28");
	EXPECT_EQ(e[1].line, 8);
}

TEST(News, EndsOfTheFile)
{
	const std::string want = "ternary-search (1.0.0) unstable; "
				 "urgency=medium\n\n  * One.\n  * Last." +
	    sig + "Sun, 20 Dec 2026 00:00:00 +0000\n";
	// Shared by both calls: the second expects the same single entry, so parse_news() must replace
	// what the vector holds, not append to it.
	std::vector<news_entry> e;
	EXPECT_EQ(changelog_of("ternary-search 1.0.0 (2026-12-20)\n\n"
			       "  * One.\n  * Last.",
		      e),
	    want)
	    << "no newline at the end";
	EXPECT_EQ(changelog_of("ternary-search 1.0.0 (2026-12-20)\n\n"
			       "  * One.\n  * Last.\n\n\n",
		      e),
	    want)
	    << "empty lines at the end";
}

/* Each kind of refusal, with the message it must give in full. */
TEST(News, RefusesWithTheLineAndWhatWasExpected)
{
	const std::string h = "ternary-search 1.0.0 (2026-12-20)\n\n";
	const std::string any_item =
	    "Expected an item (two spaces, \"* \" and its text), a line that "
	    "continues it (four spaces and text), an empty line or a heading.";
	const struct {
		std::string text, why;
	} cases[] = {
		{ "", "NEWS holds no entry" },
		{ "\n" + h + "  * One.\n",
		    "NEWS line 1 is not understood:\n  \"\"\nExpected a heading, "
		    "\"ternary-search version (YYYY-MM-DD)\"." },
		{ "other 1.0.0 (2026-12-20)\n\n  * One.\n",
		    "NEWS line 1 is not understood:\n  \"other 1.0.0 "
		    "(2026-12-20)\"\nExpected a heading, \"ternary-search "
		    "version (YYYY-MM-DD)\"." },
		{ "ternary-search 1.0.0 (2026-12-20)\n  * One.\n",
		    "NEWS line 2 is not understood:\n  \"  * One.\"\nExpected an "
		    "empty line after the heading." },
		{ h + "    One.\n",
		    "NEWS line 3 is not understood:\n  \"    One.\"\nExpected an "
		    "item: two spaces, \"* \" and its text." },
		{ h + "  * One.\n* Two.\n",
		    "NEWS line 4 is not understood:\n  \"* Two.\"\n" +
			any_item },
		{ h + "  * One.\n\n    Two.\n",
		    "NEWS line 5 is not understood:\n  \"    Two.\"\n" +
			any_item },
		{ h + "ternary-search 0.9.0 (2026-11-01)\n\n  * One.\n",
		    "NEWS line 3: the entry above has no items" },
		{ h, "NEWS line 3: the entry above has no items" },
		{ "ternary-search 1.0.0 (2026-13-40)\n\n  * One.\n",
		    "NEWS line 1: \"2026-13-40\" is not a date" },
		{ "ternary-search 1.0.0 (2026-02-29)\n\n  * One.\n",
		    "NEWS line 1: \"2026-02-29\" is not a date" },
		{ "ternary-search v0.9_beta (2026-12-20)\n\n  * One.\n",
		    "NEWS line 1: \"v0.9_beta\" is not a valid Debian version: "
		    "its upstream part does not start with a digit" },
		{ "ternary-search 0.9_beta (2026-12-20)\n\n  * One.\n",
		    "NEWS line 1: \"0.9_beta\" is not a valid Debian version: "
		    "its upstream part holds '_'" },
		{ "ternary-search 1.0- (2026-12-20)\n\n  * One.\n",
		    "NEWS line 1: \"1.0-\" is not a valid Debian version: its "
		    "revision, after the last hyphen, is empty" },
		{ "ternary-search 1.0-a:b (2026-12-20)\n\n  * One.\n",
		    "NEWS line 1: \"1.0-a:b\" is not a valid Debian version: its "
		    "epoch, before the colon, is not a number" },
		{ "ternary-search :1.0 (2026-12-20)\n\n  * One.\n",
		    "NEWS line 1: \":1.0\" is not a valid Debian version: its "
		    "epoch, before the colon, is empty" },
		{ h + "  * One.\n\nternary-search 1.0.0 (2026-12-19)\n\n  * Two.\n",
		    "NEWS line 5: version 1.0.0 is there already, on line 1" },
		{ h +
			"  * One.\n\nternary-search 1.0.0~rc1 (2026-12-19)\n\n"
			"  * Two.\n\nternary-search 1.0.0 (2026-12-18)\n\n"
			"  * Three.\n",
		    "NEWS line 9: version 1.0.0 is there already, on line 1" },
		{ h + "  * One.\n\nternary-search 1.0.1 (2026-12-19)\n\n  * Two.\n",
		    "NEWS line 5: version 1.0.1 is not older than 1.0.0, on line "
		    "1 above it" },
		{ h + "  * One.\n\nternary-search 0.9 (2026-12-21)\n\n  * Two.\n",
		    "NEWS line 5: date 2026-12-21 is later than 2026-12-20, on "
		    "line 1 above it" },
		{ h + "  * One.  \n",
		    "NEWS line 3 ends in white space:\n  \"  * One.  \"\n"
		    "           ^^\nExpected no space at the end of a line." },
		{ "ternary-search 1.0.0 (2026-12-20) \n\n  * One.\n",
		    "NEWS line 1 ends in white space:\n  \"ternary-search 1.0.0 "
		    "(2026-12-20) \"\n                                    ^\n"
		    "Expected no space at the end of a line." },
		{ h + "  * One\tand a tab.\n",
		    "NEWS line 3 holds a character that is not allowed:\n  \"  * "
		    "One\\tand a tab.\"\nExpected printable UTF-8 text, without "
		    "tabs, control characters or a byte-order mark." },
		{ "\xef\xbb\xbfternary-search 1.0.0 (2026-12-20)\n\n  * One.\n",
		    "NEWS line 1 holds a character that is not allowed:\n  "
		    "\"<U+FEFF>ternary-search 1.0.0 (2026-12-20)\"\nExpected "
		    "printable UTF-8 text, without tabs, control characters or a "
		    "byte-order mark." },
		{ "ternary-search 1.0.0 (2026-12-20)\r\n\r\n  * One.\r\n",
		    "NEWS line 1 holds a character that is not allowed:\n  "
		    "\"ternary-search 1.0.0 (2026-12-20)\\r\"\nExpected printable "
		    "UTF-8 text, without tabs, control characters or a "
		    "byte-order mark." },
		{ h + "  * Caf\xe9.\n",
		    "NEWS line 3 holds a character that is not allowed:\n  \"  * "
		    "Caf\\xe9.\"\nExpected printable UTF-8 text, without tabs, "
		    "control characters or a byte-order mark." },
	};
	for (const auto &c : cases) {
		// Escaped, because some cases hold tabs, carriage returns or stray bytes.
		SCOPED_TRACE(visible(c.text));
		std::vector<news_entry> e;
		EXPECT_EQ(parse_news(c.text, pkg, e), c.why);
	}
}

TEST(News, ShowsInvisibleCharacters)
{
	// Valid but invisible characters appear as code points, while bytes that are not valid UTF-8
	// appear one by one: a cut-off sequence, an encoded surrogate (ed a0 80) and an overlong form
	// (c0 af). The literal is split after \xa0 because the b of "break" would otherwise be read as
	// a further hex digit.
	const struct {
		const char *line, *shown;
	} cases[] = {
		{ "plain", "\"plain\"" },
		{ "back\\slash \"quote\"", "\"back\\\\slash \\\"quote\\\"\"" },
		{ "a\tb\rc\x01\x7f", "\"a\\tb\\rc\\x01\\x7f\"" },
		{ "\xef\xbb\xbf", "\"<U+FEFF>\"" },
		{ "no\xc2\xa0"
		  "break zero\xe2\x80\x8b"
		  "width",
		    "\"no<U+00A0>break zero<U+200B>width\"" },
		{ "caf\xc3\xa9 \xe2\x82\xac", "\"caf\xc3\xa9 \xe2\x82\xac\"" },
		{ "\xe9\xc3 \xed\xa0\x80 \xc0\xaf",
		    "\"\\xe9\\xc3 \\xed\\xa0\\x80 \\xc0\\xaf\"" },
	};
	for (const auto &c : cases)
		EXPECT_EQ(visible(c.line), c.shown);
}

/* Dates against what GNU date gives for them. */
TEST(News, Dates)
{
	// Days count from 1970-01-01, a Thursday. 20807 leaves 3 when divided by 7, hence Sunday. 2000
	// has a 29 February and 2100 has none, which tests the century rule both ways.
	const struct {
		const char *date;
		long long days;
		const char *rfc, *mdoc;
	} cases[] = {
		{ "1970-01-01", 0, "Thu, 01 Jan 1970 00:00:00 +0000",
		    "January 1, 1970" },
		{ "2000-02-29", 11016, "Tue, 29 Feb 2000 00:00:00 +0000",
		    "February 29, 2000" },
		{ "2000-03-01", 11017, "Wed, 01 Mar 2000 00:00:00 +0000",
		    "March 1, 2000" },
		{ "2024-02-29", 19782, "Thu, 29 Feb 2024 00:00:00 +0000",
		    "February 29, 2024" },
		{ "2026-12-20", 20807, "Sun, 20 Dec 2026 00:00:00 +0000",
		    "December 20, 2026" },
		{ "2100-03-01", 47541, "Mon, 01 Mar 2100 00:00:00 +0000",
		    "March 1, 2100" },
	};
	for (const auto &c : cases) {
		EXPECT_EQ(date_days(c.date), c.days) << c.date;
		EXPECT_EQ(rfc_date(c.date), c.rfc);
		EXPECT_EQ(mdoc_date(c.date), c.mdoc);
	}
	// Refusal is -1, which is also what plain counting would give for 1969-12-31, so dates before
	// 1970 have no value of their own.
	for (const char *bad : { "2100-02-29", "1969-12-31", "2026-00-10",
		 "2026-04-31", "2026-1-01", "2026/01/01", "20260101xx" })
		EXPECT_EQ(date_days(bad), -1) << bad;
}

/* The sign of dpkg --compare-versions' answer, or 2 when dpkg is absent. */
int
dpkg_compares(const std::string &a, const std::string &b)
{
	// dpkg answers one relation per run, with status 0 for true and 1 for false, so a pair may
	// take three runs.
	for (int sign : { -1, 0, 1 }) {
		const char *op = sign < 0 ? "lt" : sign == 0 ? "eq" : "gt";
		// The single quotes keep the shell from interpreting the versions, which must therefore
		// hold no single quote themselves.
		std::string cmd = "dpkg --compare-versions '" + a + "' " + op +
		    " '" + b + "' 2>/dev/null";
		int status = system(cmd.c_str());
		if (status == 0)
			return sign;
		// A negative status means system() itself failed; an exit status above 1 is an error, such
		// as the shell's 127 for a command not found.
		if (status < 0 || WEXITSTATUS(status) > 1)
			return 2;
	}
	return 2;
}

// Reduces a comparison result to -1, 0 or 1, the values dpkg_compares() gives, so that only the
// direction counts.
int
sign(int v)
{
	return v < 0 ? -1 : v > 0 ? 1 : 0;
}

TEST(News, ComparesVersionsAsDpkgDoes)
{
	// Includes pairs that differ in spelling but compare equal, such as 0 with 00 and 1.0 with
	// 1.0-0, and numeric runs where 0.9 comes before 0.10. All 25 are paired in both orders and
	// with themselves: 625 pairs.
	const char *versions[] = { "0", "00", "0.9", "0.9.0", "0.10", "1.0",
		"1.0~rc1", "1.0~~", "1.0~", "1.0+b1", "1.0-1", "1.0-1.1",
		"1.0-1~bpo1", "1.0a", "1.0A", "1.0.a", "1:0.1", "2:0", "01:1.0",
		"1.0-0", "10", "9.99", "1.0+dfsg-2", "1.0+dfsg.1-1", "1-2-3" };
	// A trial run: without dpkg every pair would yield 2, which sign() never returns, and fail.
	if (dpkg_compares("1", "2") == 2)
		GTEST_SKIP() << "no dpkg here";
	for (const char *a : versions)
		for (const char *b : versions) {
			std::string why;
			ASSERT_TRUE(valid_version(a, why)) << a << ": " << why;
			EXPECT_EQ(
			    sign(compare_versions(a, b)), dpkg_compares(a, b))
			    << a << " against " << b;
		}
}

} // namespace
