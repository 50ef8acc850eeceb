// browser.js - a directory served on 127.0.0.1, and Chromium, headless, driven over its pipe
// SPDX-License-Identifier: ISC
// CommonJS for node 18 and 20, with nothing but node's own modules: the DevTools protocol's
// messages go over --remote-debugging-pipe, as JSON ended by a NUL byte.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');

const types = {
	'.html': 'text/html; charset=utf-8',
	'.css': 'text/css; charset=utf-8',
	'.js': 'text/javascript; charset=utf-8',
	'.mjs': 'text/javascript; charset=utf-8',
	'.wasm': 'application/wasm',
	'.svg': 'image/svg+xml',
};

// serve(dir): a server of dir's files on 127.0.0.1, at a port the system picks, its origin,
// and instead, a map of the names it serves from other files: "/name" to a path.
async function serve(dir) {
	const instead = new Map();
	const server = http.createServer((req, res) => {
		let name;
		try {
			name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
		} catch {
			res.writeHead(400).end();
			return;
		}
		const file = instead.get(name) ||
			path.join(dir, name === '/' ? 'index.html' : name);
		if ((!instead.has(name) && !file.startsWith(dir + path.sep)) ||
		    !fs.existsSync(file) ||
		    !fs.statSync(file).isFile()) {
			res.writeHead(404).end();
			return;
		}
		res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'text/plain' });
		res.end(fs.readFileSync(file));
	});
	await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
	return { server, origin: `http://127.0.0.1:${server.address().port}`, instead };
}

// middle(selector): an expression for the point at the middle of the element, in the viewport.
const middle = (selector) => `(() => {
	const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
	return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
})()`;

// tend(child, name, dir): the browser process child, named name, with its profile in dir:
// stderr(), what it has said; call(write), an answer awaited, write(id) sending the request
// numbered id; answered(id, error, result), that answer come, or false if none waits for it;
// ended(), how the browser went, once it has; close(quit), quit asked for, the browser ended
// within 5 s all the same, and dir removed.  Once the browser has gone, every call waiting
// and every later one fails, saying how it went and what it said last.
function tend(child, name, dir) {
	let said = '';
	let ended = null;
	let next = 1;
	const waiting = new Map();
	child.stderr.on('data', (d) => { said += d; });
	const gone = new Promise((resolve) => child.on('exit', (code, signal) => {
		ended = new Error(`${name} ended (${signal || code}): ` +
			said.trim().split('\n').slice(-5).join(' | '));
		for (const { reject } of waiting.values()) {
			reject(ended);
		}
		waiting.clear();
		resolve();
	}));
	return {
		gone,
		stderr: () => said,
		ended: () => ended,
		call: (write) => new Promise((resolve, reject) => {
			if (ended) {
				reject(ended);
				return;
			}
			const id = next++;
			waiting.set(id, { resolve, reject });
			write(id);
		}),
		answered(id, error, result) {
			const waiter = waiting.get(id);
			if (!waiter) {
				return false;
			}
			waiting.delete(id);
			if (error) {
				waiter.reject(error);
			} else {
				waiter.resolve(result);
			}
			return true;
		},
		async close(quit) {
			await quit().catch(() => {});
			let timer;
			const late = new Promise((r) => {
				timer = setTimeout(r, 5000);
			});
			await Promise.race([gone, late]);
			clearTimeout(timer);
			child.kill('SIGKILL');
			fs.rmSync(dir, { recursive: true, force: true });
		},
	};
}

// launch(chromium): the browser, headless with a new profile, and a page in it: navigate(url),
// evaluate(expression), screenshot(file), the errors the page raised or logged, close().
async function launch(chromium) {
	const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'chromium-'));
	const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
		'--disable-background-networking', '--disable-component-update', '--disable-sync',
		'--disable-dev-shm-usage', `--user-data-dir=${profile}`, '--remote-debugging-pipe',
		'about:blank'];
	// Chromium will not start as root with its sandbox, which no user of the page is.
	if (process.getuid && process.getuid() === 0) {
		args.unshift('--no-sandbox');
	}
	const child = spawn(chromium, args,
		{ stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
	const browser = tend(child, chromium, profile);
	const errors = [];
	let buffered = '';
	child.stdio[4].on('data', (data) => {
		buffered += data;
		let end;
		while ((end = buffered.indexOf('\0')) >= 0) {
			const message = JSON.parse(buffered.slice(0, end));
			buffered = buffered.slice(end + 1);
			const error = message.error && new Error(message.error.message);
			if (browser.answered(message.id, error, message.result)) {
				continue;
			}
			if (message.method === 'Runtime.exceptionThrown') {
				const details = message.params.exceptionDetails;
				errors.push(details.exception?.description || details.text);
			} else if (message.method === 'Runtime.consoleAPICalled' &&
			    ['error', 'assert', 'warning'].includes(message.params.type)) {
				errors.push(message.params.args.map((a) => a.value ?? a.description)
					.join(' '));
			} else if (message.method === 'Log.entryAdded' &&
			    ['error', 'warning'].includes(message.params.entry.level)) {
				const { entry } = message.params;
				errors.push(`${entry.text} (${entry.url || ''})`);
			}
		}
	});
	const send = (method, params = {}, sessionId = undefined) => browser.call((id) =>
		child.stdio[3].write(`${JSON.stringify({ id, method, params, sessionId })}\0`));
	const started = await send('Target.getTargets');
	const page = started.targetInfos.find((t) => t.type === 'page');
	const { sessionId } = await send('Target.attachToTarget',
		{ targetId: page.targetId, flatten: true });
	const call = (method, params) => send(method, params, sessionId);
	await call('Page.enable');
	await call('Runtime.enable');
	await call('Log.enable');
	return {
		errors,
		async navigate(url) {
			const r = await call('Page.navigate', { url });
			if (r.errorText) {
				throw new Error(`${url}: ${r.errorText}`);
			}
		},
		call,
		ended: browser.ended,
		// viewport(width): the page laid out that wide, or as the window is, for null.
		viewport: (width) => (width === null ?
			call('Emulation.clearDeviceMetricsOverride') :
			call('Emulation.setDeviceMetricsOverride',
				{ width, height: 640, deviceScaleFactor: 1, mobile: false })),
		// click(selector): a press and a release of the mouse at the middle of the element.
		async click(selector) {
			const box = await this.evaluate(middle(selector));
			for (const type of ['mousePressed', 'mouseReleased']) {
				await call('Input.dispatchMouseEvent',
					{ type, x: box.x, y: box.y, button: 'left',
						clickCount: 1 });
			}
		},
		// type(text): text typed where the focus is; press(key): Enter, say, pressed and
		// let go.
		type: (text) => call('Input.insertText', { text }),
		async press(key, modifiers = 0) {
			const codes = { Enter: 13 };
			for (const type of ['keyDown', 'keyUp']) {
				await call('Input.dispatchKeyEvent', {
					type, key, code: key, modifiers,
					windowsVirtualKeyCode: codes[key],
					text: key === 'Enter' ? '\r' : '',
				});
			}
		},
		async evaluate(expression) {
			const r = await call('Runtime.evaluate',
				{ expression, returnByValue: true });
			if (r.exceptionDetails) {
				throw new Error(`${expression}: ${r.exceptionDetails.text}`);
			}
			return r.result.value;
		},
		async screenshot(file) {
			const { cssContentSize: size } = await call('Page.getLayoutMetrics');
			const { data } = await call('Page.captureScreenshot', { format: 'png',
				captureBeyondViewport: true,
				clip: { x: 0, y: 0, width: size.width, height: size.height,
					scale: 1 } });
			fs.writeFileSync(file, Buffer.from(data, 'base64'));
		},
		close: () => browser.close(() => send('Browser.close')),
	};
}

// until(page, expression, seconds, what): waits for expression to be true in the page, which
// may be too busy to answer at all, failing with what once the time is up.
async function until(page, expression, seconds, what) {
	let timer;
	const late = new Promise((resolve, reject) => {
		timer = setTimeout(() => reject(new Error(`${what}: not within ${seconds} s`)),
			seconds * 1000);
		timer.unref();
	});
	try {
		// A page that is being replaced may have no context to evaluate in.
		const answer = () => page.evaluate(expression).catch((e) => {
			if (page.ended()) {
				throw e;
			}
			return false;
		});
		while (!(await Promise.race([answer(), late]))) {
			await Promise.race([new Promise((r) => setTimeout(r, 10)), late]);
		}
	} finally {
		clearTimeout(timer);
	}
}

module.exports = { serve, launch, until, tend, middle };
