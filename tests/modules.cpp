/* modules.cpp - small WASI commands, a case each, that try a WASI host as the
 * tests need */
/* SPDX-License-Identifier: ISC */
/*
 * Built with no C library, each for one MODULE_* case; MODULE_NO_START has
 * no _start, and MODULE_IMPORTS imports a call the page does not give.
 */
using u32 = unsigned int;

struct iovec {
	const void *buf;
	u32 len;
};

#define WASI(name)                                                             \
	__attribute__((                                                        \
	    import_module("wasi_snapshot_preview1"), import_name(#name)))

extern "C" {
WASI(fd_write) int fd_write(int fd, const iovec *iovs, u32 n, u32 *written);
WASI(fd_read) int fd_read(int fd, const iovec *iovs, u32 n, u32 *read);
WASI(fd_close) int fd_close(int fd);
[[noreturn]] WASI(proc_exit) void proc_exit(int code);
#ifdef MODULE_IMPORTS
WASI(sock_accept) int sock_accept(int fd, int flags, int *conn);
#endif
}

namespace {

char buf[65536];

void
put(int fd, const char *s, u32 len)
{
	const iovec v = { s, len };
	u32 n;
	fd_write(fd, &v, 1, &n);
}

/* An errno on standard error, as two digits and a newline. */
void
put_errno(int e)
{
	const char d[3] = { static_cast<char>('0' + e / 10),
		static_cast<char>('0' + e % 10), '\n' };
	put(2, d, 3);
}

} // namespace

#ifndef MODULE_NO_START
extern "C" void
_start()
{
	u32 n = 0;
#if defined(MODULE_EXIT_300)
	put(1, "300\n", 4);
	proc_exit(300);
#elif defined(MODULE_EXIT_MAX)
	proc_exit(-1);
#elif defined(MODULE_WRITE_CLOSED)
	const iovec v = { "x", 1 };
	put_errno(fd_close(1));
	put_errno(fd_write(1, &v, 1, &n));
	put_errno(fd_close(1));
#elif defined(MODULE_READ_CLOSED)
	const iovec v = { buf, 2 };
	put_errno(fd_close(0));
	put_errno(fd_read(0, &v, 1, &n));
#elif defined(MODULE_OUTSIDE)
	/* A buffer, then a list of buffers, then the count's place, past
	 * memory. */
	const iovec far = { reinterpret_cast<const void *>(0xfffffff0u), 100 };
	const iovec near = { "on\n", 3 };
	put_errno(fd_write(1, &far, 1, &n));
	put_errno(
	    fd_write(1, reinterpret_cast<const iovec *>(0xfffffff0u), 1, &n));
	put_errno(fd_write(1, &near, 1, reinterpret_cast<u32 *>(0xfffffffcu)));
	put(1, "on\n", 3);
#elif defined(MODULE_TRAP)
	put(1, "before\n", 7);
	__builtin_trap();
#elif defined(MODULE_LOOP)
	for (volatile u32 i = 0;; i = i + 1)
		continue;
#elif defined(MODULE_FLOOD)
	for (int i = 0; i < 1600; i++)
		put(1, buf, sizeof buf);
#elif defined(MODULE_ECHO)
	for (;;) {
		const iovec v = { buf, sizeof buf };
		if (fd_read(0, &v, 1, &n) != 0 || n == 0)
			break;
		put(1, buf, n);
	}
#elif defined(MODULE_IMPORTS)
	int conn;
	put_errno(sock_accept(3, 0, &conn));
#endif
}
#endif
