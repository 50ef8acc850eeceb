// worker.js - one run of the program, off the page's main thread, which may end it at any time
// SPDX-License-Identifier: ISC
import { run } from './wasi.js';

// The page sends the compiled module, the input and the limit to what it may write; the run's
// output and its end come back, the buffers moved rather than copied.
self.onmessage = ({ data: { module, input, limit } }) => {
	const r = run(module, input, limit);
	self.postMessage(r, [r.stdout.buffer, r.stderr.buffer]);
};
