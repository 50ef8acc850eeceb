// wasi.js - runs a WASI command module in the page: its standard input given, its output kept
// SPDX-License-Identifier: ISC
// Only the calls of WASI preview 1 that the program imports are here: standard input is the
// bytes given, read as from a pipe, standard output and standard error are kept as written,
// and no other descriptor exists.  A module that imports anything else is refused at load.

const SUCCESS = 0;
const EBADF = 8;
const ESPIPE = 70;

// Thrown by proc_exit to end the run where it was called.
class Exit {
	constructor(status) {
		this.status = status;
	}
}

// calls(state): the implementation of each call, on the run's state: its memory, input and
// output.
function calls(state) {
	const view = () => new DataView(state.memory.buffer);
	const bytes = (ptr, len) => new Uint8Array(state.memory.buffer, ptr, len);
	// Each iovec of the list at iovs: a pointer and a length, 8 bytes in all.
	const iovecs = (iovs, count) => {
		const list = [];
		for (let i = 0; i < count; i++) {
			const at = iovs + 8 * i;
			list.push([view().getUint32(at, true), view().getUint32(at + 4, true)]);
		}
		return list;
	};
	return {
		fd_close(fd) {
			return fd <= 2 ? SUCCESS : EBADF;
		},
		fd_fdstat_get(fd, stat) {
			if (fd > 2) {
				return EBADF;
			}
			// A file type of 0, unknown, no flags, every right.
			bytes(stat, 24).fill(0);
			view().setBigUint64(stat + 8, 0xffffffffffffffffn, true);
			view().setBigUint64(stat + 16, 0xffffffffffffffffn, true);
			return SUCCESS;
		},
		fd_read(fd, iovs, count, nread) {
			if (fd !== 0) {
				return EBADF;
			}
			let total = 0;
			for (const [ptr, len] of iovecs(iovs, count)) {
				const chunk = state.input.subarray(state.read, state.read + len);
				bytes(ptr, chunk.length).set(chunk);
				state.read += chunk.length;
				total += chunk.length;
				if (chunk.length < len) {
					break;
				}
			}
			view().setUint32(nread, total, true);
			return SUCCESS;
		},
		fd_seek(fd) {
			return fd <= 2 ? ESPIPE : EBADF;
		},
		fd_write(fd, iovs, count, nwritten) {
			if (fd !== 1 && fd !== 2) {
				return EBADF;
			}
			let total = 0;
			for (const [ptr, len] of iovecs(iovs, count)) {
				state.written[fd].push(bytes(ptr, len).slice());
				total += len;
			}
			view().setUint32(nwritten, total, true);
			return SUCCESS;
		},
		proc_exit(status) {
			throw new Exit(status);
		},
		random_get(buf, len) {
			// getRandomValues fills at most 65536 bytes a call.
			for (let at = 0; at < len; at += 65536) {
				crypto.getRandomValues(bytes(buf + at, Math.min(65536, len - at)));
			}
			return SUCCESS;
		},
	};
}

// load(url): the compiled module at url, refused, naming them, if it imports what is not here.
export async function load(url) {
	const response = await fetch(url);
	if (!response.ok) {
		throw new Error(`cannot load ${url}: ${response.status} ${response.statusText}`);
	}
	const module = await WebAssembly.compile(await response.arrayBuffer());
	const known = calls({});
	const missing = WebAssembly.Module.imports(module)
		.filter((i) => i.module !== 'wasi_snapshot_preview1' || !(i.name in known))
		.map((i) => `${i.module}.${i.name}`);
	if (missing.length > 0) {
		throw new Error(
			`${url} imports what this page cannot give it: ${missing.join(', ')}`);
	}
	return module;
}

// concat(chunks): the chunks, one after another, in one array.
function concat(chunks) {
	const all = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
	let at = 0;
	for (const c of chunks) {
		all.set(c, at);
		at += c.length;
	}
	return all;
}

// run(module, input): a fresh instance of module run on the bytes input; its standard output
// and standard error as bytes, and its exit status.
export async function run(module, input) {
	const state = { input, read: 0, written: { 1: [], 2: [] }, memory: null };
	const instance = await WebAssembly.instantiate(module, {
		wasi_snapshot_preview1: calls(state),
	});
	state.memory = instance.exports.memory;
	let status = 0;
	try {
		instance.exports._start();
	} catch (e) {
		if (!(e instanceof Exit)) {
			throw e;
		}
		status = e.status;
	}
	return { stdout: concat(state.written[1]), stderr: concat(state.written[2]), status };
}
