/* news_main.cpp - checks NEWS and writes what the build makes of it */
/* SPDX-License-Identifier: ISC */
#include "news.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool
slurp(const char *path, std::string &text)
{
	FILE *f = fopen(path, "rb");
	if (f == nullptr)
		return false;
	char buf[4096];
	size_t n;
	while ((n = fread(buf, 1, sizeof buf, f)) > 0)
		text.append(buf, n);
	bool ok = !ferror(f);
	fclose(f);
	return ok;
}

int
usage()
{
	fputs("usage: news NEWS PACKAGE VERSION date|epoch\n"
	      "       news NEWS PACKAGE VERSION changelog MAINTAINER-FILE\n",
	    stderr);
	return 2;
}

} // namespace

/*
 * news: reads NEWS, refuses it unless it is well formed and its newest
 * entry is VERSION, and writes on standard output the newest entry's date
 * for a manual page, that date as seconds since the epoch, or the whole
 * file as a Debian changelog signed by the maintainer named in a file.
 */
int
main(int argc, char **argv)
{
	if (argc < 5)
		return usage();
	std::string mode = argv[4];
	if ((mode == "changelog") != (argc == 6) ||
	    (mode != "changelog" && mode != "date" && mode != "epoch"))
		return usage();

	std::string text;
	if (!slurp(argv[1], text)) {
		fprintf(stderr, "news: cannot read %s: %s\n", argv[1],
		    strerror(errno));
		return 1;
	}
	std::vector<news_entry> entries;
	std::string why = parse_news(text, argv[2], entries);
	if (why.empty() && entries.front().version != argv[3])
		why = "NEWS must begin with version " + std::string(argv[3]) +
		    ", not " + entries.front().version;
	if (!why.empty()) {
		fprintf(stderr, "news: %s: %s\n", argv[1], why.c_str());
		return 1;
	}

	std::string out;
	const std::string &date = entries.front().date;
	if (mode == "date") {
		out = mdoc_date(date) + "\n";
	} else if (mode == "epoch") {
		out = std::to_string(date_days(date) * 86400) + "\n";
	} else {
		std::string maintainer;
		if (!slurp(argv[5], maintainer)) {
			fprintf(stderr, "news: cannot read %s: %s\n", argv[5],
			    strerror(errno));
			return 1;
		}
		out = changelog(entries, argv[2], maintainer);
	}
	if (fwrite(out.data(), 1, out.size(), stdout) != out.size() ||
	    fclose(stdout) != 0) {
		fprintf(stderr, "news: cannot write standard output: %s\n",
		    strerror(errno));
		return 1;
	}
	return 0;
}
