// wasi-run.js - runs a WebAssembly (WASI) program under node:
// node wasi-run.js [--dir DIR]... PROGRAM ARG...
// SPDX-License-Identifier: ISC
// The program has this process's standard streams and environment, the directories DIR of the
// file system, at their own paths, and no other, and its exit status is this process's;
// nothing else is written, not even node's warning that WASI is experimental.  CommonJS, with
// no variable named module, which node 20 would take for ES.
'use strict';
process.removeAllListeners('warning');
const fs = require('fs');
const { WASI } = require('wasi');
// A SIGUSR1 would start node's inspector, which listens on a port; caught here, it ends this
// process as it would end a native program, but only once the program has returned, since
// node runs nothing else meanwhile.
let usr1 = false;
process.on('SIGUSR1', () => {
	usr1 = true;
});
const args = process.argv.slice(2);
const preopens = {};
while (args[0] === '--dir' && args.length > 2) {
	preopens[args[1]] = args[1];
	args.splice(0, 2);
}
const wasi = new WASI({
	version: 'preview1',
	args,
	env: process.env,
	preopens,
	returnOnExit: true,
});
const code = new WebAssembly.Module(fs.readFileSync(args[0]));
const instance = new WebAssembly.Instance(code, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
setImmediate(() => {
	if (usr1) {
		process.removeAllListeners('SIGUSR1');
		process.kill(process.pid, 'SIGUSR1');
	}
});
