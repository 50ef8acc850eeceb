// wasi.js - a WASI command module run on given input, its output kept, as WASI preview 1 says
// SPDX-License-Identifier: ISC
// Only the calls that the program imports are here.  Standard input is the bytes given, read
// as from a pipe; standard output and standard error are kept as written; a descriptor closed
// is closed for good, and no other exists.  A buffer that lies outside memory is refused with
// EOVERFLOW, as node's WASI refuses it, and the run goes on.  A module that imports anything
// else is refused at load.

const SUCCESS = 0;
const EBADF = 8;
const EOVERFLOW = 61;
const ESPIPE = 70;

// Thrown by proc_exit to end the run where it was called, and by a write past the limit.
class Exit {
	constructor(status) {
		this.status = status;
	}
}
class Limit {}

// A pointer or a length beyond the memory.
class Outside {}

// calls(state): the implementation of each call, on the run's state: its memory, input,
// output, open descriptors and the limit to what it may write.
function calls(state) {
	// The bytes at ptr, as unsigned as WASI's pointers and lengths are.
	const span = (ptr, len) => {
		const [at, size] = [ptr >>> 0, len >>> 0];
		if (at + size > state.memory.buffer.byteLength) {
			throw new Outside();
		}
		return new Uint8Array(state.memory.buffer, at, size);
	};
	const view = (ptr, len) => new DataView(state.memory.buffer, span(ptr, len).byteOffset,
		len);
	// Each iovec of the list at iovs: a pointer and a length, 8 bytes in all, both in memory.
	const iovecs = (iovs, count) => {
		const list = view(iovs, 8 * count);
		const all = [];
		for (let i = 0; i < count; i++) {
			const ptr = list.getUint32(8 * i, true);
			const len = list.getUint32(8 * i + 4, true);
			span(ptr, len);
			all.push([ptr, len]);
		}
		return all;
	};
	// call(fd, body): body's errno, EBADF for a descriptor not open, EOVERFLOW for memory
	// outside.
	const call = (fd, body) => {
		if (!state.open.has(fd)) {
			return EBADF;
		}
		try {
			return body();
		} catch (e) {
			if (e instanceof Outside) {
				return EOVERFLOW;
			}
			throw e;
		}
	};
	return {
		fd_close: (fd) => call(fd, () => {
			state.open.delete(fd);
			return SUCCESS;
		}),
		fd_fdstat_get: (fd, stat) => call(fd, () => {
			// A file type of 0, unknown, no flags, every right.
			const v = view(stat, 24);
			span(stat, 24).fill(0);
			v.setBigUint64(8, 0xffffffffffffffffn, true);
			v.setBigUint64(16, 0xffffffffffffffffn, true);
			return SUCCESS;
		}),
		fd_read: (fd, iovs, count, nread) => call(fd, () => {
			if (fd !== 0) {
				return EBADF;
			}
			const list = iovecs(iovs, count);
			const out = view(nread, 4);
			let total = 0;
			for (const [ptr, len] of list) {
				const chunk = state.input.subarray(state.read, state.read + len);
				span(ptr, chunk.length).set(chunk);
				state.read += chunk.length;
				total += chunk.length;
				if (chunk.length < len) {
					break;
				}
			}
			out.setUint32(0, total, true);
			return SUCCESS;
		}),
		fd_seek: (fd) => call(fd, () => ESPIPE),
		fd_write: (fd, iovs, count, nwritten) => call(fd, () => {
			if (fd === 0) {
				return EBADF;
			}
			const list = iovecs(iovs, count);
			const out = view(nwritten, 4);
			let total = 0;
			for (const [ptr, len] of list) {
				if (state.size + len > state.limit) {
					throw new Limit();
				}
				state.written[fd].push(span(ptr, len).slice());
				state.size += len;
				total += len;
			}
			out.setUint32(0, total, true);
			return SUCCESS;
		}),
		// The status a process ends with: the code's low 8 bits.
		proc_exit(code) {
			throw new Exit(code & 0xff);
		},
		random_get(buf, len) {
			try {
				const all = span(buf, len);
				// getRandomValues fills at most 65536 bytes a call.
				for (let at = 0; at < all.length; at += 65536) {
					crypto.getRandomValues(all.subarray(at, at + 65536));
				}
				return SUCCESS;
			} catch (e) {
				if (e instanceof Outside) {
					return EOVERFLOW;
				}
				throw e;
			}
		},
	};
}

// refused(module): each import of module that is not here, as "module.name".
export function refused(module) {
	const known = calls({});
	return WebAssembly.Module.imports(module)
		.filter((i) => i.module !== 'wasi_snapshot_preview1' || !(i.name in known))
		.map((i) => `${i.module}.${i.name}`);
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

// run(module, input, limit): a fresh instance of module run on the bytes input, writing at
// most limit bytes.  Its standard output and standard error as bytes, and how it ended: with
// a status, by a trap, at the limit, or not started at all.
export function run(module, input, limit) {
	const state = {
		input, read: 0, written: { 1: [], 2: [] }, size: 0, limit, open: new Set([0, 1, 2]),
		memory: null,
	};
	const result = (end) => ({
		stdout: concat(state.written[1]), stderr: concat(state.written[2]), ...end,
	});
	let instance;
	try {
		const imports = { wasi_snapshot_preview1: calls(state) };
		instance = new WebAssembly.Instance(module, imports);
		if (!(instance.exports.memory instanceof WebAssembly.Memory) ||
		    typeof instance.exports._start !== 'function') {
			throw new Error('it exports no memory and _start, as a WASI command does');
		}
	} catch (e) {
		return result({ ended: 'start', message: e.message });
	}
	state.memory = instance.exports.memory;
	try {
		instance.exports._start();
		return result({ ended: 'status', status: 0 });
	} catch (e) {
		if (e instanceof Exit) {
			return result({ ended: 'status', status: e.status });
		}
		if (e instanceof Limit) {
			return result({ ended: 'limit' });
		}
		const message = e instanceof Error ? e.message : String(e);
		return result({ ended: 'trap', message });
	}
}
