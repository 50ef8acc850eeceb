// wasi-run.js - runs a WebAssembly (WASI) program under node: node wasi-run.js PROGRAM ARG...
// SPDX-License-Identifier: ISC
// The program has this process's standard streams, environment and file system, and its exit
// status is this process's; nothing else is written, not even node's warning that WASI is
// experimental.  CommonJS, with no variable named module, which node 20 would take for ES.
'use strict';
process.removeAllListeners('warning');
const fs = require('fs');
const { WASI } = require('wasi');
const wasi = new WASI({
	version: 'preview1',
	args: process.argv.slice(2),
	env: process.env,
	preopens: { '/': '/' },
	returnOnExit: true,
});
const code = new WebAssembly.Module(fs.readFileSync(process.argv[2]));
const instance = new WebAssembly.Instance(code, { wasi_snapshot_preview1: wasi.wasiImport });
process.exitCode = wasi.start(instance);
