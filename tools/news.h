/* news.h - reads NEWS strictly and writes it as a Debian changelog */
/* SPDX-License-Identifier: ISC */
#ifndef NEWS_H
#define NEWS_H

#include <string>
#include <vector>

/*
 * NEWS is a list of entries, newest first, each a heading line
 * "package version (YYYY-MM-DD)", one empty line, and items: a line
 * beginning "  * " starts one, lines beginning with four spaces continue
 * it, and empty lines between items are kept.  The text is UTF-8, with no
 * control characters, byte-order mark or white space at the end of a line.
 */
struct news_entry {
	std::string version;
	std::string date;  /* YYYY-MM-DD */
	int line;	   /* of the heading */
	std::string items; /* every line of the items, exactly as written */
};

/*
 * Parses text as the NEWS of package.  Returns "" with the entries in
 * entries, or why the text is refused: the line, shown with its invisible
 * characters made visible, and what was expected there.
 */
std::string parse_news(const std::string &text, const std::string &package,
    std::vector<news_entry> &entries);

/* Whether v is a valid Debian version; if not, why is set. */
bool valid_version(const std::string &v, std::string &why);

/* Compares two valid Debian versions as dpkg does: <0, 0 or >0. */
int compare_versions(const std::string &a, const std::string &b);

/*
 * Days since 1970-01-01 of a YYYY-MM-DD date, or -1 when it is no date of
 * the Gregorian calendar from 1970 on.
 */
long long date_days(const std::string &date);

/* The date as RFC 5322 gives it at midnight UTC: "Sun, 20 Dec 2026 00:00:00
 * +0000". */
std::string rfc_date(const std::string &date);

/* The date as a manual page's .Dd gives it: "December 20, 2026". */
std::string mdoc_date(const std::string &date);

/* The entries as a Debian changelog signed by maintainer. */
std::string changelog(const std::vector<news_entry> &entries,
    const std::string &package, const std::string &maintainer);

/*
 * A line as it can be read on a terminal, in double quotes: backslash,
 * quote and control characters escaped as in C, bytes that are not UTF-8
 * as \xNN, and invisible or blank characters beyond ASCII as <U+XXXX>.
 */
std::string visible(const std::string &line);

#endif
