/* program_test.cpp - runs ternary-search as a user would, checks its output */
/* SPDX-License-Identifier: ISC */
#include "expected_runs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

enum class stream { normal, closed, dev_full, directory, endless_digits };

struct run_result {
	std::string out;
	std::string err;
	std::string rest; /* what the program left of a file on stdin */
	int status;	  /* exit status, or -1 when the program did not exit */
};

/* Reads fd from its offset to the end. */
std::string
slurp_from(int fd)
{
	std::string s;
	char buf[4096];
	ssize_t n;

	while ((n = read(fd, buf, sizeof buf)) > 0)
		s.append(buf, static_cast<size_t>(n));
	return s;
}

std::string
slurp(FILE *f)
{
	rewind(f);
	return slurp_from(fileno(f));
}

/*
 * Writes digits into the pipe until its reader goes, or fails the test
 * once far more than any number needs has gone in unread.
 */
void
feed_digits(int fd, pid_t reader)
{
	const std::string nines(4096, '9');
	const size_t limit = 64 << 20;
	size_t written = 0;
	void (*old)(int) = signal(SIGPIPE, SIG_IGN);

	while (written < limit) {
		ssize_t n = write(fd, nines.data(), nines.size());
		if (n < 0 && errno == EINTR)
			continue;
		if (n < 0)
			break;
		written += static_cast<size_t>(n);
	}
	if (written >= limit) {
		ADD_FAILURE() << "still reading after " << written << " digits";
		kill(reader, SIGKILL);
	}
	signal(SIGPIPE, old);
}

/*
 * Runs the program with input on stdin, or with stdin or stdout replaced.
 * The input is a file that the program shares with this process, so what
 * it leaves unread shows afterwards.
 */
run_result
run(const std::string &input, stream in = stream::normal,
    stream out = stream::normal)
{
	FILE *in_f = tmpfile();
	FILE *out_f = tmpfile();
	FILE *err_f = tmpfile();
	int pipe_fds[2] = { -1, -1 };
	run_result r{ "", "", "", -1 };

	if (in_f == nullptr || out_f == nullptr || err_f == nullptr ||
	    (in == stream::endless_digits && pipe(pipe_fds) != 0)) {
		ADD_FAILURE() << "cannot make the program's streams";
		return r;
	}
	fputs(input.c_str(), in_f);
	fflush(in_f);
	rewind(in_f);

	pid_t pid = fork();
	if (pid == 0) {
		if (in == stream::closed)
			close(0);
		else if (in == stream::directory)
			dup2(open("/", O_RDONLY), 0);
		else if (in == stream::endless_digits)
			dup2(pipe_fds[0], 0);
		else
			dup2(fileno(in_f), 0);
		if (in == stream::endless_digits) {
			close(pipe_fds[0]);
			close(pipe_fds[1]);
		}
		if (out == stream::closed)
			close(1);
		else if (out == stream::dev_full)
			dup2(open("/dev/full", O_WRONLY), 1);
		else
			dup2(fileno(out_f), 1);
		dup2(fileno(err_f), 2);
		execl(PROGRAM_PATH, "ternary-search",
		    static_cast<char *>(nullptr));
		_exit(127);
	}
	if (in == stream::endless_digits) {
		close(pipe_fds[0]);
		if (pid > 0)
			feed_digits(pipe_fds[1], pid);
		close(pipe_fds[1]);
	}
	int status = 0;
	if (pid < 0 || waitpid(pid, &status, 0) != pid) {
		ADD_FAILURE() << "cannot run " << PROGRAM_PATH;
	} else {
		r.rest = slurp_from(fileno(in_f));
		r.out = slurp(out_f);
		r.err = slurp(err_f);
		r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}
	fclose(in_f);
	fclose(out_f);
	fclose(err_f);
	return r;
}

struct summary {
	bool well_formed;
	int steps;
	long long lo, hi;
	std::string result;
};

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

/*
 * Splits a trace into its five-line steps and the unterminated result,
 * keeping the interval of the last step.
 */
summary
summarize(const std::string &out)
{
	summary s{ false, 0, 0, 0, "" };
	size_t pos = 0;
	long long f1, f2, m1, m2, lo, hi, result;

	for (;;) {
		size_t at = pos;
		if (!(take_number(out, at, f1) && take_text(out, at, "\n") &&
			take_number(out, at, f2) && take_text(out, at, " \n") &&
			take_number(out, at, m1) && take_text(out, at, "\n") &&
			take_number(out, at, m2) && take_text(out, at, " ") &&
			take_number(out, at, lo) && take_text(out, at, " ") &&
			take_number(out, at, hi) && take_text(out, at, "\n\n")))
			break;
		s.steps++;
		s.lo = lo;
		s.hi = hi;
		pos = at;
	}
	s.result = out.substr(pos);
	s.well_formed =
	    s.steps > 0 && take_number(out, pos, result) && pos == out.size();
	return s;
}

void
expect_run_of(
    const run_result &r, const expected_run &e, const std::string &input)
{
	SCOPED_TRACE("input \"" + input + "\"");
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "");
	summary s = summarize(r.out);
	ASSERT_TRUE(s.well_formed) << r.out;
	EXPECT_EQ(s.result, std::to_string(e.result));
	EXPECT_EQ(s.steps, e.steps);
	EXPECT_EQ(s.lo, e.lo);
	EXPECT_EQ(s.hi, e.hi);
}

/* A failed run: status 1, one line on stderr and, unless said, no output. */
void
expect_failure(
    const run_result &r, const std::string &err, bool no_output = true)
{
	EXPECT_EQ(r.status, 1);
	if (no_output) {
		EXPECT_EQ(r.out, "");
	}
	EXPECT_EQ(r.err, "ternary-search: " + err + "\n");
}

TEST(Program, EveryTestFindsItsMinimum)
{
	for (const expected_run &e : expected_runs) {
		std::string input = std::to_string(e.test_no);
		expect_run_of(run(input), e, input);
	}
}

TEST(Program, FirstStepOfTest0)
{
	const std::string first = "2222222211111112\n2222222277777779 \n"
				  "-33333334\n33333333 -100000000 33333333\n\n";
	run_result r = run("0");

	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.out.substr(0, first.size()), first);
}

TEST(Program, WholeOutputOfTheConstantTest)
{
	const std::string first =
	    "1\n1 \n-33333334\n33333333 -33333334 33333333\n\n";
	const std::string last_and_result = "1\n1 \n-7\n-5 -7 -5\n\n1";
	run_result r = run("5");

	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "");
	EXPECT_EQ(r.out.size(), 503U);
	EXPECT_EQ(r.out.substr(0, first.size()), first);
	ASSERT_GE(r.out.size(), last_and_result.size());
	EXPECT_EQ(r.out.substr(r.out.size() - last_and_result.size()),
	    last_and_result);
}

/*
 * Each input with the test number it must read and what it must leave
 * unread: like scanf, everything after the character that ends the number.
 */
TEST(Program, ReadsTheNumberAsScanfWould)
{
	const struct {
		const char *input;
		int test_no;
		const char *rest;
	} cases[] = {
		{ " \n\t 5\n", 5, "\n" },
		{ "+5", 5, "" },
		{ "05", 5, "" },
		{ "0000000000000000000000000005", 5, "" },
		{ "5xhello", 5, "xhello" },
		{ "5 7", 5, " 7" },
		{ "5.9", 5, ".9" },
		{ "-0", 0, "" },
		{ "0x13", 0, "x13" },
		{ "19\n", 19, "\n" },
		{ "+19 junk", 19, " junk" },
	};
	for (const auto &c : cases) {
		run_result r = run(c.input);
		expect_run_of(r, expected_runs[c.test_no], c.input);
		EXPECT_EQ(r.rest, c.rest) << "input \"" << c.input << "\"";
	}
}

/*
 * As above, for input that is refused.  A number beyond the 64-bit range
 * is read up to the digit that takes it there.
 */
TEST(Program, RejectsWhatIsNotATestNumber)
{
	const struct {
		const char *input;
		const char *err;
		const char *rest;
	} cases[] = {
		{ "", "no test number on standard input", "" },
		{ " \t\n \n", "no test number on standard input", "" },
		{ "abc", "test number is not a decimal integer", "abc" },
		{ "x5", "test number is not a decimal integer", "x5" },
		{ "-", "test number is not a decimal integer", "" },
		{ "+", "test number is not a decimal integer", "" },
		{ "- 5", "test number is not a decimal integer", " 5" },
		{ "+\n5", "test number is not a decimal integer", "\n5" },
		{ "--5", "test number is not a decimal integer", "-5" },
		{ "20", "test number 20 is out of range 0-19", "" },
		{ "25 x", "test number 25 is out of range 0-19", " x" },
		{ "-1\n", "test number -1 is out of range 0-19", "\n" },
		{ "4294967301", "test number 4294967301 is out of range 0-19",
		    "" },
		{ "-4294967291", "test number -4294967291 is out of range 0-19",
		    "" },
		{ "9223372036854775807",
		    "test number 9223372036854775807 is out of range 0-19",
		    "" },
		{ "-9223372036854775808",
		    "test number -9223372036854775808 is out of range 0-19",
		    "" },
		{ "9223372036854775808 junk",
		    "test number is beyond the 64-bit range", " junk" },
		{ "-9223372036854775809",
		    "test number is beyond the 64-bit range", "" },
		{ "99999999999999999999999",
		    "test number is beyond the 64-bit range", "9999" },
		{ "123456789012345678901234567890",
		    "test number is beyond the 64-bit range", "1234567890" },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string("input \"") + c.input + "\"");
		run_result r = run(c.input);
		expect_failure(r, c.err);
		EXPECT_EQ(r.rest, c.rest);
	}
}

TEST(Program, StopsReadingEndlessDigits)
{
	run_result r = run("", stream::endless_digits);
	expect_failure(r, "test number is beyond the 64-bit range");
}

TEST(Program, ReportsAnUnreadableStandardInput)
{
	const struct {
		stream in;
		const char *err;
	} cases[] = {
		{ stream::closed,
		    "cannot read standard input: Bad file descriptor" },
		{ stream::directory,
		    "cannot read standard input: Is a directory" },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.err);
		run_result r = run("5", c.in);
		expect_failure(r, c.err);
	}
}

void
expect_write_failure(stream out, const std::string &reason)
{
	run_result r = run("0", stream::normal, out);
	expect_failure(r, "cannot write standard output: " + reason, false);
}

TEST(Program, ReportsAWriteToAFullDevice)
{
	if (access("/dev/full", W_OK) != 0)
		GTEST_SKIP() << "no /dev/full here";
	expect_write_failure(stream::dev_full, "No space left on device");
}

TEST(Program, ReportsAWriteToAClosedStandardOutput)
{
	expect_write_failure(stream::closed, "Bad file descriptor");
}

} // namespace
