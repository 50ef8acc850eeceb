/* program_test.cpp - runs ternary-search as a user would, checks its output */
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

namespace {

enum class stream { normal, closed, dev_full, directory };

struct run_result {
	std::string out;
	std::string err;
	int status; /* exit status, or -1 when the program did not exit */
};

std::string
slurp(FILE *f)
{
	std::string s;
	char buf[4096];
	size_t n;

	rewind(f);
	while ((n = fread(buf, 1, sizeof buf, f)) > 0)
		s.append(buf, n);
	return s;
}

/* Runs the program with input on stdin, or with stdin or stdout replaced. */
run_result
run(const std::string &input, stream in = stream::normal,
    stream out = stream::normal)
{
	FILE *in_f = tmpfile();
	FILE *out_f = tmpfile();
	FILE *err_f = tmpfile();
	run_result r{ "", "", -1 };

	if (in_f == nullptr || out_f == nullptr || err_f == nullptr) {
		ADD_FAILURE() << "tmpfile failed";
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
		else
			dup2(fileno(in_f), 0);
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
	int status = 0;
	if (pid < 0 || waitpid(pid, &status, 0) != pid) {
		ADD_FAILURE() << "cannot run " << PROGRAM_PATH;
	} else {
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

struct expected_run {
	int test_no;
	const char *result;
	int steps;
	int calls;
	long long lo, hi;
};

/* Each test's result, steps, oracle calls and final interval. */
const expected_run expected_runs[] = {
	{ 0, "1", 45, 94, -2, 1 },
	{ 1, "-99999999", 44, 91, -100000000, -99999998 },
	{ 2, "-99999999", 45, 94, 99999997, 100000000 },
	{ 3, "-9999999999999999", 45, 94, 99999997, 100000000 },
	{ 4, "-9999999999999999", 44, 91, -100000000, -99999998 },
	{ 5, "1", 17, 37, -7, -5 },
	{ 6, "-25278246386", 45, 94, -41052, -41049 },
	{ 7, "-25278246386", 45, 94, 41050, 41053 },
	{ 8, "-7865229", 45, 94, -1255, -1252 },
	{ 9, "-7864947", 45, 94, 1253, 1256 },
	{ 10, "-499999990", 44, 91, -100000000, -99999998 },
	{ 11, "-38553", 45, 94, -63, -60 },
	{ 12, "150", 45, 94, -1, 2 },
	{ 13, "-148", 45, 94, -2, 1 },
	{ 14, "134", 45, 93, 0, 2 },
	{ 15, "0", 40, 82, -1, 0 },
	{ 16, "0", 45, 94, -2, 1 },
	{ 17, "0", 45, 94, -4, -1 },
	{ 18, "1", 40, 82, -1, 0 },
	{ 19, "1", 45, 94, -1, 2 },
};

void
expect_run_of(
    const run_result &r, const expected_run &e, const std::string &input)
{
	SCOPED_TRACE("input \"" + input + "\"");
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "");
	summary s = summarize(r.out);
	ASSERT_TRUE(s.well_formed) << r.out;
	EXPECT_EQ(s.result, e.result);
	EXPECT_EQ(s.steps, e.steps);
	EXPECT_EQ(s.lo, e.lo);
	EXPECT_EQ(s.hi, e.hi);
	/* two probes a step, then every point of the final interval */
	EXPECT_EQ(2 * s.steps + (s.hi - s.lo + 1), e.calls);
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

TEST(Program, ReadsTheNumberAsScanfWould)
{
	const struct {
		const char *input;
		int test_no;
	} cases[] = {
		{ " \n\t 5\n", 5 },
		{ "+5", 5 },
		{ "05", 5 },
		{ "0000000000000000000000000005", 5 },
		{ "5abc", 5 },
		{ "5 7", 5 },
		{ "5.9", 5 },
		{ "-0", 0 },
		{ "0x13", 0 },
		{ "19\n", 19 },
		{ "+19 junk", 19 },
	};
	for (const auto &c : cases)
		expect_run_of(run(c.input), expected_runs[c.test_no], c.input);
}

TEST(Program, RejectsWhatIsNotATestNumber)
{
	const struct {
		const char *input;
		const char *err;
	} cases[] = {
		{ "", "no test number on standard input" },
		{ " \t\n \n", "no test number on standard input" },
		{ "abc", "test number is not a decimal integer" },
		{ "x5", "test number is not a decimal integer" },
		{ "-", "test number is not a decimal integer" },
		{ "+", "test number is not a decimal integer" },
		{ "- 5", "test number is not a decimal integer" },
		{ "+\n5", "test number is not a decimal integer" },
		{ "--5", "test number is not a decimal integer" },
		{ "20", "test number 20 is out of range 0-19" },
		{ "25", "test number 25 is out of range 0-19" },
		{ "-1", "test number -1 is out of range 0-19" },
		{ "4294967301", "test number 4294967301 is out of range 0-19" },
		{ "-4294967291",
		    "test number -4294967291 is out of range 0-19" },
		{ "9223372036854775807",
		    "test number 9223372036854775807 is out of range 0-19" },
		{ "-9223372036854775808",
		    "test number -9223372036854775808 is out of range 0-19" },
		{ "9223372036854775808",
		    "test number is beyond the 64-bit range" },
		{ "-9223372036854775809",
		    "test number is beyond the 64-bit range" },
		{ "123456789012345678901234567890",
		    "test number is beyond the 64-bit range" },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string("input \"") + c.input + "\"");
		run_result r = run(c.input);
		expect_failure(r, c.err);
	}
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
