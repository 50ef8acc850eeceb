/* news.cpp - reads NEWS strictly and writes it as a Debian changelog */
/* SPDX-License-Identifier: ISC */
#include "news.h"

#include <cstdio>

namespace {

// Turns NEWS text into checked entries and writes them back as a Debian changelog. parse_news()
// takes the text line by line through a small state machine: each line must decode as printable
// UTF-8, headings are recognised by shape, and their version and date are then checked for meaning
// and for order against the entry above. Refusals come back as strings that quote the line through
// visible(). The version and date functions after it expect input that valid_version() and
// date_days() have accepted, which holds for entries that parse_news() returned with an empty
// string.
bool
is_digit(char c)
{
	return c >= '0' && c <= '9';
}

bool
is_alpha(char c)
{
	return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

/*
 * Decodes the UTF-8 character at s[i], moving i past it; returns -1, with
 * i moved one byte, for a byte that does not begin a well-formed one.
 */
long
decode(const std::string &s, size_t &i)
{
	auto b = static_cast<unsigned char>(s[i]);
	// 0xc0 and 0xc1 could only begin overlong forms, and 0xf5 and up only values past U+10FFFF, so
	// they get length 0 like stray continuation bytes.
	int len = b < 0x80	    ? 1
	    : b >= 0xc2 && b < 0xe0 ? 2
	    : b >= 0xe0 && b < 0xf0 ? 3
	    : b >= 0xf0 && b < 0xf5 ? 4
				    : 0;
	if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
		i++;
		return len == 1 ? b : -1;
	}
	// The mask keeps the payload bits of the lead byte: 0x1f, 0x0f or 0x07 for lengths 2, 3 and 4.
	// For c3 a9, 0xc3 gives 3, and (3 << 6) | 0x29 is 0xe9.
	long cp = len == 1 ? b : b & (0x7f >> len);
	for (int k = 1; k < len; k++) {
		auto c =
		    static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
		if ((c & 0xc0) != 0x80) {
			// Moving one byte only means the byte that broke the sequence is decoded afresh and
			// not swallowed.
			i++;
			return -1;
		}
		cp = (cp << 6) | (c & 0x3f);
	}
	/* Overlong forms, surrogates and values past U+10FFFF. */
	if ((len == 3 && cp < 0x800) ||
	    (len == 4 && (cp < 0x10000 || cp > 0x10ffff)) ||
	    (cp >= 0xd800 && cp <= 0xdfff)) {
		i++;
		return -1;
	}
	i += static_cast<size_t>(len);
	return cp;
}

/* Characters beyond ASCII that show as nothing, or as a plain space. */
bool
is_invisible(long cp)
{
	return (cp >= 0x80 && cp <= 0xa0) || cp == 0xad || cp == 0x034f ||
	    cp == 0x061c || cp == 0x1680 || cp == 0x180e ||
	    (cp >= 0x2000 && cp <= 0x200f) || (cp >= 0x2028 && cp <= 0x202f) ||
	    (cp >= 0x205f && cp <= 0x206f) || cp == 0x3000 || cp == 0xfeff ||
	    (cp >= 0xfff0 && cp <= 0xfffb) || (cp >= 0xe0000 && cp <= 0xe007f);
}

/* Whether a line holds only what NEWS allows: printable UTF-8 text. */
bool
is_clean(const std::string &line)
{
	for (size_t i = 0; i < line.size();) {
		long cp = decode(line, i);
		// The -1 that decode() returns for a malformed byte is below 0x20 too, so this one test
		// also refuses text that is not UTF-8.
		if (cp < 0x20 || cp == 0x7f || is_invisible(cp))
			return false;
	}
	return true;
}

/* The width on a terminal of visible()'s output: one column a character. */
size_t
width(const std::string &s)
{
	size_t n = 0;
	for (size_t i = 0; i < s.size();) {
		decode(s, i);
		n++;
	}
	return n;
}

std::string
news_line(int line_no)
{
	return "NEWS line " + std::to_string(line_no);
}

std::string
refusal(int line_no, const std::string &what, const std::string &line,
    const std::string &want)
{
	return news_line(line_no) + " " + what + ":\n  " + visible(line) +
	    "\nExpected " + want + ".";
}

/* dpkg's order of a character in the non-digit part of a version. */
int
order(char c)
{
	if (is_digit(c))
		return 0;
	if (is_alpha(c))
		return c;
	if (c == '~')
		return -1;
	if (c != '\0')
		return static_cast<unsigned char>(c) + 256;
	return 0;
}

// Compares one upstream part or revision by alternating runs: non-digits character by character
// through order(), then digits as numbers. "1.10" against "1.9" goes past "1.", then finds a digit
// left over in "10" and returns 1.
int
compare_part(const std::string &sa, const std::string &sb)
{
	const char *a = sa.c_str();
	const char *b = sb.c_str();

	while (*a != '\0' || *b != '\0') {
		// The end of a string and a digit both have order 0, and no other character does. A
		// pointer at its end therefore differs from any non-digit opposite it and returns before
		// being moved past the terminator. "1.0~rc1" sorts before "1.0" here, as '~' gives -1
		// against 0.
		while ((*a != '\0' && !is_digit(*a)) ||
		    (*b != '\0' && !is_digit(*b))) {
			int ac = order(*a);
			int bc = order(*b);
			if (ac != bc)
				return ac - bc;
			a++;
			b++;
		}
		// With leading zeros gone, the longer run of digits is the larger number, so runs of any
		// length compare without being converted. The first differing digit decides only when both
		// runs end together.
		while (*a == '0')
			a++;
		while (*b == '0')
			b++;
		int first_diff = 0;
		while (is_digit(*a) && is_digit(*b)) {
			if (first_diff == 0)
				first_diff = *a - *b;
			a++;
			b++;
		}
		if (is_digit(*a))
			return 1;
		if (is_digit(*b))
			return -1;
		if (first_diff != 0)
			return first_diff;
	}
	return 0;
}

struct version_parts {
	std::string epoch, upstream, revision;
};

// Cuts at the first colon and the last hyphen: "1:2.0-3-4" gives epoch "1", upstream "2.0-3" and
// revision "4". Missing parts stay empty. Nothing is validated here, and an empty revision looks
// the same as a missing one.
version_parts
split_version(const std::string &v)
{
	version_parts p;
	size_t colon = v.find(':');
	size_t start = colon == std::string::npos ? 0 : colon + 1;
	size_t dash = v.rfind('-');
	if (colon != std::string::npos)
		p.epoch = v.substr(0, colon);
	// A hyphen before the colon belongs to the epoch and must not start a revision.
	if (dash != std::string::npos && dash >= start) {
		p.upstream = v.substr(start, dash - start);
		p.revision = v.substr(dash + 1);
	} else {
		p.upstream = v.substr(start);
	}
	return p;
}

const char *const month_names[] = { "January", "February", "March", "April",
	"May", "June", "July", "August", "September", "October", "November",
	"December" };

/* Year, month and day of a date that date_days() accepts. */
void
ymd(const std::string &date, int &y, int &m, int &d)
{
	y = std::stoi(date.substr(0, 4));
	m = std::stoi(date.substr(5, 2));
	d = std::stoi(date.substr(8, 2));
}

// Checks the layout only, and sets version and date only on success. Whether they are meaningful
// is left to valid_version() and date_days(), so that a heading with a bad date gets its own
// message and not a general refusal.
bool
heading_shape(const std::string &line, const std::string &package,
    std::string &version, std::string &date)
{
	std::string start = package + " ";
	if (line.compare(0, start.size(), start) != 0)
		return false;
	size_t space = line.find(' ', start.size());
	// A second space straight after the package name would make the version empty.
	if (space == std::string::npos || space == start.size())
		return false;
	std::string rest = line.substr(space);
	// What follows the version must be exactly " (YYYY-MM-DD)": 13 characters, with digits from
	// index 2 to 11 except the hyphens at 6 and 9.
	if (rest.size() != 13 || rest.compare(0, 2, " (") != 0 ||
	    rest[12] != ')')
		return false;
	for (size_t i = 2; i < 12; i++)
		if (i == 6 || i == 9 ? rest[i] != '-' : !is_digit(rest[i]))
			return false;
	version = line.substr(start.size(), space - start.size());
	date = rest.substr(2, 10);
	return true;
}

} // namespace

bool
valid_version(const std::string &v, std::string &why)
{
	if (v.empty()) {
		why = "it is empty";
		return false;
	}
	version_parts p = split_version(v);
	if (v.find(':') != std::string::npos) {
		if (p.epoch.empty()) {
			why = "its epoch, before the colon, is empty";
			return false;
		}
		for (char c : p.epoch)
			if (!is_digit(c)) {
				why =
				    "its epoch, before the colon, is not a number";
				return false;
			}
	}
	if (p.upstream.empty() || !is_digit(p.upstream[0])) {
		why = "its upstream part does not start with a digit";
		return false;
	}
	for (char c : p.upstream)
		if (!is_digit(c) && !is_alpha(c) && c != '.' && c != '+' &&
		    c != '~' && c != '-') {
			why =
			    std::string("its upstream part holds '") + c + "'";
			return false;
		}
	// Searches v itself because split_version() leaves the revision empty both for "1.0", which is
	// valid, and for "1.0-", which is not.
	if (v.rfind('-') != std::string::npos &&
	    v.rfind('-') >= (p.epoch.empty() ? 0 : p.epoch.size() + 1)) {
		if (p.revision.empty()) {
			why = "its revision, after the last hyphen, is empty";
			return false;
		}
		for (char c : p.revision)
			if (!is_digit(c) && !is_alpha(c) && c != '.' &&
			    c != '+' && c != '~') {
				why = std::string("its revision holds '") + c +
				    "'";
				return false;
			}
	}
	return true;
}

// A missing epoch counts as 0, and a missing revision equals "0", so "1.0" and "1.0-0" compare
// equal though their text differs.
int
compare_versions(const std::string &a, const std::string &b)
{
	version_parts pa = split_version(a);
	version_parts pb = split_version(b);
	unsigned long ea = pa.epoch.empty() ? 0 : std::stoul(pa.epoch);
	unsigned long eb = pb.epoch.empty() ? 0 : std::stoul(pb.epoch);

	if (ea != eb)
		return ea < eb ? -1 : 1;
	int c = compare_part(pa.upstream, pb.upstream);
	if (c != 0)
		return c;
	return compare_part(pa.revision, pb.revision);
}

long long
date_days(const std::string &date)
{
	if (date.size() != 10 || date[4] != '-' || date[7] != '-')
		return -1;
	for (size_t i = 0; i < 10; i++)
		if (i != 4 && i != 7 && !is_digit(date[i]))
			return -1;
	// The digits must be checked before this, as ymd() converts them with std::stoi, which throws
	// on text that is no number.
	int y, m, d;
	ymd(date, y, m, d);
	bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
	const int month_days[] = { 31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31,
		30, 31, 30, 31 };
	if (y < 1970 || m < 1 || m > 12 || d < 1 || d > month_days[m - 1])
		return -1;
	/* Days from the civil date, counting years from March. */
	long long yy = m <= 2 ? y - 1 : y;
	// Starting years in March puts the leap day last, so month offsets never depend on it. For
	// 1970-01-01, yy is 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 is
	// 719468, which gives day 0.
	long long era = yy / 400;
	long long yoe = yy - era * 400;
	long long doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
	long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
	return era * 146097 + doe - 719468;
}

// The date must be one that date_days() accepts, since -1 would index before the start of days.
std::string
rfc_date(const std::string &date)
{
	// Begins with Thursday because day 0, 1970-01-01, was one. 2026-12-20 is day 20807, and 20807
	// % 7 is 3, "Sun".
	static const char *const days[] = { "Thu", "Fri", "Sat", "Sun", "Mon",
		"Tue", "Wed" };
	int y, m, d;
	ymd(date, y, m, d);
	char buf[64];
	snprintf(buf, sizeof buf, "%s, %02d %.3s %04d 00:00:00 +0000",
	    days[date_days(date) % 7], d, month_names[m - 1], y);
	return buf;
}

std::string
mdoc_date(const std::string &date)
{
	int y, m, d;
	ymd(date, y, m, d);
	return std::string(month_names[m - 1]) + " " + std::to_string(d) +
	    ", " + std::to_string(y);
}

std::string
visible(const std::string &line)
{
	std::string v = "\"";
	char buf[32];

	for (size_t i = 0; i < line.size();) {
		size_t at = i;
		long cp = decode(line, i);
		// Must come before the control character test, which a negative cp would also satisfy.
		// decode() has already moved i, so the byte is read at the saved position.
		if (cp < 0) {
			snprintf(buf, sizeof buf, "\\x%02x",
			    static_cast<unsigned char>(line[at]));
			v += buf;
		} else if (cp == '\\' || cp == '"') {
			v += '\\';
			v += static_cast<char>(cp);
		} else if (cp == '\t') {
			v += "\\t";
		} else if (cp == '\r') {
			v += "\\r";
		} else if (cp < 0x20 || cp == 0x7f) {
			snprintf(buf, sizeof buf, "\\x%02lx", cp);
			v += buf;
		} else if (is_invisible(cp)) {
			snprintf(buf, sizeof buf, "<U+%04lX>", cp);
			v += buf;
		} else {
			v += line.substr(at, i - at);
		}
	}
	return v + "\"";
}

std::string
parse_news(const std::string &text, const std::string &package,
    std::vector<news_entry> &entries)
{
	// The kind of the last line accepted. In state items the last entry has at least one item,
	// which the calls to back() below rely on.
	enum { first, heading, blank, items } state = first;
	std::string blanks;
	size_t pos = 0;
	int line_no = 0;

	// After a refusal entries still holds what was read before the bad line, so callers should use
	// it only when the result is "".
	entries.clear();
	for (;;) {
		// A final newline ends the last line and does not begin an empty one; text without it is
		// read the same way.
		bool end = pos >= text.size();
		size_t nl = end ? pos : text.find('\n', pos);
		if (nl == std::string::npos)
			nl = text.size();
		std::string line = end ? "" : text.substr(pos, nl - pos);
		pos = nl + 1;
		line_no++;
		std::string version, date;

		if (!end && !is_clean(line))
			return refusal(line_no,
			    "holds a character that is not allowed", line,
			    "printable UTF-8 text, without tabs, control characters "
			    "or a byte-order mark");
		if (!end && !line.empty() && line.back() == ' ') {
			// For a line of spaces alone find_last_not_of() returns npos, and adding 1 wraps it to
			// 0.
			size_t keep = line.find_last_not_of(' ') + 1;
			std::string shown = visible(line);
			// Places the carets under the trailing spaces. The 1 taken off is the closing quote:
			// "ab" followed by two spaces has a quoted prefix 4 wide, so col is 3 and two carets
			// follow.
			size_t col = width(visible(line.substr(0, keep))) - 1;
			return news_line(line_no) +
			    " ends in white space:\n  " + shown + "\n  " +
			    std::string(col, ' ') +
			    std::string(line.size() - keep, '^') +
			    "\nExpected no space at the end of a line.";
		}
		// The end of the text closes the last entry just as a heading does.
		if (end || heading_shape(line, package, version, date)) {
			if (state == items) {
				std::string &it = entries.back().items;
				// Empty lines before the next heading are dropped, so items never ends in a
				// newline and changelog() can add its own.
				it.erase(it.find_last_not_of('\n') + 1);
			} else if (state != first) {
				return news_line(line_no) +
				    ": the entry above has no items";
			}
			if (end)
				break;
			std::string why;
			if (!valid_version(version, why))
				return news_line(line_no) + ": \"" + version +
				    "\" is not a valid Debian version: " + why;
			if (date_days(date) < 0)
				return news_line(line_no) + ": \"" + date +
				    "\" is not a date";
			// Tested before the order, so that a repeated version is reported with the line it
			// first stands on.
			for (const news_entry &e : entries)
				if (e.version == version)
					return news_line(line_no) +
					    ": version " + version +
					    " is there already, on line " +
					    std::to_string(e.line);
			if (!entries.empty()) {
				const news_entry &above = entries.back();
				if (compare_versions(version, above.version) >=
				    0)
					return news_line(line_no) +
					    ": version " + version +
					    " is not older than " +
					    above.version + ", on line " +
					    std::to_string(above.line) +
					    " above it";
				// Text order is date order here, as both dates have fixed width and leading zeros.
				// Equal dates are accepted.
				if (date > above.date)
					return news_line(line_no) + ": date " +
					    date + " is later than " +
					    above.date + ", on line " +
					    std::to_string(above.line) +
					    " above it";
			}
			entries.push_back({ version, date, line_no, "" });
			state = heading;
		} else if (state == heading && line.empty()) {
			state = blank;
		} else if ((state == blank || state == items) &&
		    line.compare(0, 4, "  * ") == 0 && line.size() > 4 &&
		    line[4] != ' ') {
			std::string &it = entries.back().items;
			// The line before left no newline, so one is added here. After an empty line items
			// already ends in '\n', and this second one keeps the gap: "  * a", "" and "  * b"
			// become "  * a\n\n  * b".
			if (!it.empty())
				it += '\n';
			it += line;
			state = items;
		} else if (state == items && line.compare(0, 4, "    ") == 0 &&
		    line.size() > 4 && line[4] != ' ' &&
		    entries.back().items.back() != '\n') {
			entries.back().items += '\n' + line;
		} else if (state == items && line.empty()) {
			entries.back().items += '\n';
		} else {
			std::string w;
			if (state == first)
				w = "a heading, \"" + package +
				    " version (YYYY-MM-DD)\"";
			else if (state == heading)
				w = "an empty line after the heading";
			else if (state == blank)
				w = "an item: two spaces, \"* \" and its text";
			else
				w = "an item (two spaces, \"* \" and its text), a "
				    "line that continues it (four spaces and "
				    "text), an empty line or a heading";
			return refusal(line_no, "is not understood", line, w);
		}
		if (end)
			break;
	}
	if (entries.empty())
		return "NEWS holds no entry";
	return "";
}

std::string
changelog(const std::vector<news_entry> &entries, const std::string &package,
    const std::string &maintainer)
{
	std::string text;
	for (const news_entry &e : entries) {
		// Puts one empty line between entries and none before the first.
		if (!text.empty())
			text += '\n';
		text += package + " (" + e.version +
		    ") unstable; urgency=medium\n\n" + e.items + "\n\n -- " +
		    maintainer + "  " + rfc_date(e.date) + "\n";
	}
	return text;
}
