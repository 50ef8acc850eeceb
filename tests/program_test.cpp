/* program_test.cpp - runs ternary-search as a user would, checks its output */
/* SPDX-License-Identifier: ISC */
#include "emulator.h"
#include "expected_runs.h"
#include "trace.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

/* The program under test, as main was given it. */
const char *program_path;

/*
 * How a stream of the program is set up.  watched: standard input is a
 * pipe that gets the input only once the program has started, so that the
 * descriptors it holds can be seen from here.
 */
enum class stream {
	normal,
	closed,
	dev_full,
	directory,
	endless_digits,
	watched,
	gone_reader /* a pipe whose reader has closed it */
};

/*
 * How the program is to end when a write is refused: by SIGPIPE or
 * SIGXFSZ, as by default, or with those ignored, by the error alone; and
 * the largest file it may write, or -1 for no limit.
 */
struct limits {
	bool ignore_signals = false;
	long file_size = -1;
};

/* The child's exit status when it cannot set up the program's streams. */
constexpr int setup_failed = 125;

struct run_result {
	std::string out;
	std::string err;
	std::string rest; /* what the program left of a file on stdin */
	std::string fds;  /* the watched program's descriptors, as "0 1 2" */
	int status;	  /* exit status, or -1 when the program did not exit */
	int signal;	  /* the signal that ended it, or 0 */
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
}

/* The state letter in /proc/<pid>/stat, or 0. */
char
state_of(const std::string &proc)
{
	FILE *f = fopen((proc + "/stat").c_str(), "r");
	std::string stat;
	int ch;

	if (f == nullptr)
		return 0;
	while ((ch = getc(f)) != EOF && ch != '\n')
		stat += static_cast<char>(ch);
	fclose(f);
	/* The name in parentheses may hold anything, ")" included. */
	size_t close = stat.rfind(')');
	if (close == std::string::npos || close + 2 >= stat.size())
		return 0;
	return stat[close + 2];
}

/* Where the link at path points, or "". */
std::string
link_target(const std::string &path)
{
	char buf[4096];
	ssize_t n = readlink(path.c_str(), buf, sizeof buf);
	return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

/* The descriptors open in /proc/<pid>/fd, in increasing order. */
std::vector<int>
open_fds(const std::string &proc)
{
	std::vector<int> fds;
	DIR *dir = opendir((proc + "/fd").c_str());
	if (dir == nullptr)
		return fds;
	int own = dirfd(dir);
	while (const struct dirent *d = readdir(dir))
		if (d->d_name[0] != '.' && std::stoi(d->d_name) != own)
			fds.push_back(std::stoi(d->d_name));
	closedir(dir);
	std::sort(fds.begin(), fds.end());
	return fds;
}

/* The command line in /proc/<pid>/cmdline: each argument ends in a NUL. */
std::string
cmdline_of(const std::string &proc)
{
	int fd = open((proc + "/cmdline").c_str(), O_RDONLY);
	if (fd < 0)
		return "";
	std::string s = slurp_from(fd);
	close(fd);
	return s;
}

/*
 * Waits until the child runs the program and sleeps, waiting for its
 * input, then lists the descriptors it holds, as "0 1 2".  The child runs
 * the program once its command line is the one it was given, argv, which
 * tells it from the fork that was this test until then, whether or not an
 * emulator runs both; the sanitizers' start-up opens files of its own for a
 * moment before it sleeps.
 */
std::string
watch_fds(pid_t pid, const std::vector<char *> &argv)
{
	const std::string proc = "/proc/" + std::to_string(pid);
	std::string cmdline;
	bool waiting = false;

	for (const char *a : argv)
		if (a != nullptr)
			cmdline.append(a).push_back('\0');
	for (int tries = 0; tries < 10000 && !waiting; tries++) {
		if (tries > 0)
			usleep(1000);
		waiting = cmdline_of(proc) == cmdline && state_of(proc) == 'S';
	}
	if (!waiting) {
		ADD_FAILURE() << "the program is not waiting for input: "
			      << link_target(proc + "/exe") << " in state "
			      << state_of(proc);
		return "";
	}
	std::string list;
	for (int fd : open_fds(proc)) {
		if (!list.empty())
			list += ' ';
		list += std::to_string(fd);
	}
	return list;
}

/*
 * In the child: closes every descriptor above the standard three, with
 * closefrom where the C library has it, else each that /proc lists.
 */
void
close_others()
{
#ifdef HAVE_CLOSEFROM
	closefrom(3);
#else
	for (int fd : open_fds("/proc/self"))
		if (fd > 2)
			close(fd);
#endif
}

/* In the child: puts fd in place of to, or gives up at once. */
void
place(int fd, int to)
{
	if (fd < 0 || dup2(fd, to) < 0)
		_exit(setup_failed);
}

/*
 * Runs the program with input on stdin, or with stdin or stdout replaced,
 * and with args after its name.  The input is a file that the program
 * shares with this process, so what it leaves unread shows afterwards.
 */
run_result
run(const std::string &input, stream in = stream::normal,
    stream out = stream::normal, const std::vector<std::string> &args = {},
    const limits &lim = {})
{
	if (program_path == nullptr) {
		ADD_FAILURE() << "no program given: program_test PROGRAM";
		return { "", "", "", "", -1, 0 };
	}
	FILE *in_f = tmpfile();
	FILE *out_f = tmpfile();
	FILE *err_f = tmpfile();
	bool piped = in == stream::endless_digits || in == stream::watched;
	int pipe_fds[2] = { -1, -1 };
	int gone_fds[2] = { -1, -1 };
	run_result r{ "", "", "", "", -1, 0 };

	if (in_f == nullptr || out_f == nullptr || err_f == nullptr ||
	    (piped && pipe(pipe_fds) != 0) ||
	    (out == stream::gone_reader && pipe(gone_fds) != 0)) {
		ADD_FAILURE() << "cannot make the program's streams";
		return r;
	}
	/* Gone before the program starts, so that its one write fails. */
	if (out == stream::gone_reader)
		close(gone_fds[0]);
	fputs(input.c_str(), in_f);
	fflush(in_f);
	rewind(in_f);

	/* Natively the program is named as a user's shell would name it. */
	std::string name = "ternary-search";
	std::string path = program_path;
	std::vector<std::string> emulated;
	for (const char *const *e = emulator; *e != nullptr; e++)
		emulated.emplace_back(*e);
	std::vector<char *> argv;
	for (std::string &e : emulated)
		argv.push_back(e.data());
	argv.push_back(emulated.empty() ? name.data() : path.data());
	std::vector<std::string> arg_copies(args);
	for (std::string &a : arg_copies)
		argv.push_back(a.data());
	argv.push_back(nullptr);

	pid_t pid = fork();
	if (pid == 0) {
		if (in == stream::closed)
			close(0);
		else if (in == stream::directory)
			place(open("/", O_RDONLY), 0);
		else if (piped)
			place(pipe_fds[0], 0);
		else
			place(fileno(in_f), 0);
		if (out == stream::closed)
			close(1);
		else if (out == stream::dev_full)
			place(open("/dev/full", O_WRONLY), 1);
		else if (out == stream::gone_reader)
			place(gone_fds[1], 1);
		else
			place(fileno(out_f), 1);
		place(fileno(err_f), 2);
		close_others();
		void (*disposition)(int) =
		    lim.ignore_signals ? SIG_IGN : SIG_DFL;
		signal(SIGPIPE, disposition);
		signal(SIGXFSZ, disposition);
		if (lim.file_size >= 0) {
			auto size = static_cast<rlim_t>(lim.file_size);
			struct rlimit rl = { size, size };
			if (setrlimit(RLIMIT_FSIZE, &rl) != 0)
				_exit(setup_failed);
			/*
			 * A coverage build writes its counters at exit,
			 * which the limit refuses too; that complaint is
			 * not the program's.
			 */
			setenv("GCOV_ERROR_FILE", "/dev/null", 1);
		}
		/*
		 * A preload library (faketime's, say) may open descriptors
		 * at start-up, taking a standard one closed here; the program
		 * is not its own then.
		 */
		unsetenv("LD_PRELOAD");
		execvp(emulated.empty() ? program_path : argv[0], argv.data());
		_exit(127);
	}
	if (out == stream::gone_reader)
		close(gone_fds[1]);
	if (piped) {
		close(pipe_fds[0]);
		void (*old)(int) = signal(SIGPIPE, SIG_IGN);
		if (pid > 0 && in == stream::endless_digits) {
			feed_digits(pipe_fds[1], pid);
		} else if (pid > 0) {
			r.fds = watch_fds(pid, argv);
			if (write(pipe_fds[1], input.data(), input.size()) < 0)
				ADD_FAILURE() << "cannot write the input";
		}
		close(pipe_fds[1]);
		signal(SIGPIPE, old);
	}
	int status = 0;
	pid_t waited = -1;
	if (pid > 0)
		while (
		    (waited = waitpid(pid, &status, 0)) < 0 && errno == EINTR)
			continue;
	if (waited != pid) {
		ADD_FAILURE() << "cannot run " << program_path;
	} else if (WIFEXITED(status) && WEXITSTATUS(status) == setup_failed) {
		ADD_FAILURE() << "cannot set up the program's streams";
	} else {
		r.rest = slurp_from(fileno(in_f));
		r.out = slurp(out_f);
		r.err = slurp(err_f);
		r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		r.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
	}
	fclose(in_f);
	fclose(out_f);
	fclose(err_f);
	return r;
}

/*
 * A successful run: every step by the rule, the given figures, and the
 * result alone after the last step.  A test that runs many stops at the
 * first that fails, so that a slip shows once.
 */
void
expect_run_of(
    const run_result &r, const expected_run &e, const std::string &input)
{
	SCOPED_TRACE("input \"" + input + "\"");
	EXPECT_EQ(r.status, 0);
	EXPECT_EQ(r.err, "");
	trace t = parse_trace(r.out);
	ASSERT_TRUE(steps_then(r.out, t, std::to_string(e.result)));
	ASSERT_EQ(t.steps.size(), static_cast<size_t>(e.steps));
	EXPECT_EQ(t.steps.back().lo, e.lo);
	EXPECT_EQ(t.steps.back().hi, e.hi);
	expect_by_rule(e.test_no, t, e.result);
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
		if (HasFailure())
			return;
	}
}

TEST(Program, FirstStepOfTest0)
{
	const std::string first = "2222222211111112\n2222222277777779 \n"
				  "-33333334\n33333333 -100000000 33333333\n\n";
	run_result r = run("0");

	EXPECT_EQ(r.status, 0);
	EXPECT_TRUE(holds_at(r.out, 0, first));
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
	EXPECT_TRUE(holds_at(r.out, 0, first));
	ASSERT_GE(r.out.size(), last_and_result.size());
	EXPECT_TRUE(holds_at(r.out, r.out.size() - last_and_result.size(),
	    last_and_result, true));
}

/*
 * Each input, on a file or a stream of another kind, with what must come
 * of it: the run of the test number it must read, or the error line it
 * must give; and what it must leave unread, where the input is a file:
 * like scanf, everything after the character that ends the number.  A
 * number beyond the 64-bit range is read up to the digit that takes it
 * there, and endless digits stop there too.
 */
TEST(Program, ReadsAsScanfWouldAndRefusesTheRest)
{
	const char *const beyond = "test number is beyond the 64-bit range";
	const char *const not_decimal = "test number is not a decimal integer";
	const char *const none = "no test number on standard input";
	const struct {
		stream in;
		const char *input;
		int test_no; /* the run it must make, or -1 */
		const char *err;
		const char *rest; /* nullptr: not a file */
	} cases[] = {
		{ stream::normal, " \n\t 5\n", 5, nullptr, "\n" },
		{ stream::normal, "+5", 5, nullptr, "" },
		{ stream::normal, "05", 5, nullptr, "" },
		{ stream::normal, "0000000000000000000000000005", 5, nullptr,
		    "" },
		{ stream::normal, "5xhello", 5, nullptr, "xhello" },
		{ stream::normal, "5 7", 5, nullptr, " 7" },
		{ stream::normal, "5.9", 5, nullptr, ".9" },
		{ stream::normal, "-0", 0, nullptr, "" },
		{ stream::normal, "0x13", 0, nullptr, "x13" },
		{ stream::normal, "19\n", 19, nullptr, "\n" },
		{ stream::normal, "+19 junk", 19, nullptr, " junk" },
		{ stream::normal, "", -1, none, "" },
		{ stream::normal, " \t\n \n", -1, none, "" },
		{ stream::normal, "abc", -1, not_decimal, "abc" },
		{ stream::normal, "x5", -1, not_decimal, "x5" },
		{ stream::normal, "-", -1, not_decimal, "" },
		{ stream::normal, "+", -1, not_decimal, "" },
		{ stream::normal, "- 5", -1, not_decimal, " 5" },
		{ stream::normal, "+\n5", -1, not_decimal, "\n5" },
		{ stream::normal, "--5", -1, not_decimal, "-5" },
		{ stream::normal, "20", -1,
		    "test number 20 is out of range 0-19", "" },
		{ stream::normal, "25 x", -1,
		    "test number 25 is out of range 0-19", " x" },
		{ stream::normal, "-1\n", -1,
		    "test number -1 is out of range 0-19", "\n" },
		{ stream::normal, "4294967301", -1,
		    "test number 4294967301 is out of range 0-19", "" },
		{ stream::normal, "-4294967291", -1,
		    "test number -4294967291 is out of range 0-19", "" },
		{ stream::normal, "9223372036854775807", -1,
		    "test number 9223372036854775807 is out of range 0-19",
		    "" },
		{ stream::normal, "-9223372036854775808", -1,
		    "test number -9223372036854775808 is out of range 0-19",
		    "" },
		{ stream::normal, "9223372036854775808 junk", -1, beyond,
		    " junk" },
		{ stream::normal, "-9223372036854775809", -1, beyond, "" },
		{ stream::normal, "99999999999999999999999", -1, beyond,
		    "9999" },
		{ stream::normal, "123456789012345678901234567890", -1, beyond,
		    "1234567890" },
		{ stream::endless_digits, "", -1, beyond, nullptr },
		{ stream::closed, "5", -1,
		    "cannot read standard input: Bad file descriptor",
		    nullptr },
		{ stream::directory, "5", -1,
		    "cannot read standard input: Is a directory", nullptr },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string("input \"") + c.input + "\"");
		run_result r = run(c.input, c.in);
		if (c.test_no >= 0)
			expect_run_of(r, expected_runs[c.test_no], c.input);
		else
			expect_failure(r, c.err);
		if (c.rest != nullptr) {
			EXPECT_EQ(r.rest, c.rest);
		}
		if (HasFailure())
			return;
	}
}

/*
 * A refused write ends the program by its signal, as it ends other tools,
 * or, with the signal ignored, with status 1 and the reason; either way
 * what arrived is the start of the output.  The whole output goes out in
 * one write at the end, so nothing reaches a pipe whose reader has gone,
 * and the first 100 bytes reach a file limited to 100.  A full device and
 * a closed output raise no signal.
 */
TEST(Program, EndsByTheSignalOrReportsARefusedWrite)
{
	const std::string whole = run("0").out;
	ASSERT_GT(whole.size(), 100U);
	const bool have_full = access("/dev/full", W_OK) == 0;
	const struct {
		stream out;
		limits lim;
		int signal;
		const char *err;
		size_t arrived;
	} cases[] = {
		{ stream::gone_reader, { true, -1 }, 0,
		    "cannot write standard output: Broken pipe", 0 },
		{ stream::gone_reader, { false, -1 }, SIGPIPE, nullptr, 0 },
		{ stream::normal, { true, 100 }, 0,
		    "cannot write standard output: File too large", 100 },
		{ stream::normal, { false, 100 }, SIGXFSZ, nullptr, 100 },
		{ stream::dev_full, {}, 0,
		    "cannot write standard output: No space left on device",
		    0 },
		{ stream::closed, {}, 0,
		    "cannot write standard output: Bad file descriptor", 0 },
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(std::string(c.err != nullptr ? c.err : "") +
		    " signal " + std::to_string(c.signal) + " limit " +
		    std::to_string(c.lim.file_size));
		if (c.out == stream::dev_full && !have_full)
			continue;
		run_result r = run("0", stream::normal, c.out, {}, c.lim);
		if (c.signal != 0) {
			EXPECT_EQ(r.signal, c.signal);
			EXPECT_EQ(r.status, -1);
			EXPECT_EQ(r.err, "");
		} else {
			EXPECT_EQ(r.signal, 0);
			expect_failure(r, c.err, false);
		}
		EXPECT_TRUE(same_text(r.out, whole.substr(0, c.arrived)));
		if (HasFailure())
			return;
	}
	if (!have_full)
		GTEST_SKIP() << "no /dev/full here: its row was not run";
}

/* A thousand arguments: options, numbers, words and one empty. */
std::vector<std::string>
many_arguments()
{
	std::vector<std::string> args;
	for (int i = 0; i < 1000; i++) {
		std::string a;
		if (i == 500) {
		} else if (i % 4 == 0) {
			a = "--option-";
			a += std::to_string(i);
		} else if (i % 4 == 1) {
			a = "-";
			a += static_cast<char>('a' + i % 26);
		} else if (i % 4 == 2) {
			a = std::to_string(i % 40 - 20);
		} else {
			a = "word";
			a += std::to_string(i);
		}
		args.push_back(a);
	}
	return args;
}

TEST(Program, IgnoresItsArguments)
{
	const std::vector<std::string> arg_sets[] = { { "--help" },
		{ "-x", "0" }, { "19" }, { "" }, { "--", "-" },
		many_arguments() };
	run_result plain = run("7 rest");
	expect_run_of(plain, expected_runs[7], "7 rest");
	for (const auto &args : arg_sets) {
		SCOPED_TRACE(std::to_string(args.size()) +
		    " arguments, the first \"" + args[0] + "\"");
		run_result r =
		    run("7 rest", stream::normal, stream::normal, args);
		EXPECT_EQ(r.status, 0);
		EXPECT_EQ(r.err, "");
		EXPECT_TRUE(same_text(r.out, plain.out));
		EXPECT_EQ(r.rest, " rest");
		expect_failure(run("25", stream::normal, stream::normal, args),
		    "test number 25 is out of range 0-19");
		if (HasFailure())
			return;
	}
}

TEST(Program, HoldsOnlyTheStandardStreams)
{
	if (access("/proc/self/fd", R_OK) != 0)
		GTEST_SKIP() << "no /proc here";
	/* The newline ends the number without waiting for end of input. */
	run_result r = run("5\n", stream::watched);
	EXPECT_EQ(r.fds, "0 1 2");
	expect_run_of(r, expected_runs[5], "5\n");
}

} // namespace

/*
 * program_test [GOOGLETEST-OPTION...] PROGRAM: runs the tests on PROGRAM,
 * which listing them does without.
 */
int
main(int argc, char **argv)
{
	testing::InitGoogleTest(&argc, argv);
	if (argc > 2) {
		std::fprintf(stderr,
		    "usage: program_test [GOOGLETEST-OPTION...] PROGRAM\n");
		return 2;
	}
	program_path = argc == 2 ? argv[1] : nullptr;
	return RUN_ALL_TESTS();
}
