// firefox.js - Firefox, headless, driven over WebDriver BiDi, as browser.js drives Chromium
// SPDX-License-Identifier: ISC
// CommonJS with node's own modules alone: node 18 has no WebSocket, so the client is this
// file's, for the one connection BiDi needs: text frames, masked as a client's are, lengths
// of 7, 16 and 64 bits, messages in pieces and frames split across reads, pings answered.
'use strict';
const { spawn } = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const net = require('net');
const os = require('os');
const path = require('path');
const { tend, middle } = require('./browser.js');

// connect(url): a WebSocket to url (ws://host:port/path): send(text), and onmessage(text)
// for each message, those that came before it was set too, onclose() at its end.
function connect(url) {
	const { hostname, port, pathname } = new URL(url);
	return new Promise((resolve, reject) => {
		const socket = net.connect(Number(port), hostname);
		const key = crypto.randomBytes(16).toString('base64');
		// Messages wait here until a reader is set, since the first may come with the
		// handshake's answer.
		const queue = [];
		let reader = null;
		const ws = {
			onclose: () => {},
			set onmessage(f) {
				reader = f;
				while (queue.length > 0) {
					reader(queue.shift());
				}
			},
		};
		const deliver = (text) => (reader ? reader(text) : queue.push(text));
		let buffered = Buffer.alloc(0);
		let open = false;
		let pieces = [];
		// frame(opcode, payload): a frame of the client's, masked, its length in 7, 16 or
		// 64 bits.
		const frame = (opcode, payload) => {
			const mask = crypto.randomBytes(4);
			const n = payload.length;
			let head;
			if (n < 126) {
				head = Buffer.from([0x80 | opcode, 0x80 | n]);
			} else if (n < 65536) {
				head = Buffer.from([0x80 | opcode, 0x80 | 126, n >> 8, n & 255]);
			} else {
				head = Buffer.alloc(10);
				head[0] = 0x80 | opcode;
				head[1] = 0x80 | 127;
				head.writeBigUInt64BE(BigInt(n), 2);
			}
			const body = Buffer.from(payload);
			for (let i = 0; i < body.length; i++) {
				body[i] ^= mask[i % 4];
			}
			socket.write(Buffer.concat([head, mask, body]));
		};
		ws.send = (text) => frame(1, Buffer.from(text));
		ws.close = () => {
			frame(8, Buffer.alloc(0));
			socket.end();
		};
		// Each whole frame in what has come, the rest kept for the next read.
		const frames = () => {
			for (;;) {
				if (buffered.length < 2) {
					return;
				}
				const [b0, b1] = buffered;
				let n = b1 & 127;
				let at = 2;
				if (n === 126) {
					if (buffered.length < 4) {
						return;
					}
					n = buffered.readUInt16BE(2);
					at = 4;
				} else if (n === 127) {
					if (buffered.length < 10) {
						return;
					}
					n = Number(buffered.readBigUInt64BE(2));
					at = 10;
				}
				const masked = b1 & 128 ? 4 : 0;
				if (buffered.length < at + masked + n) {
					return;
				}
				let payload = buffered.subarray(at + masked, at + masked + n);
				if (masked) {
					const mask = buffered.subarray(at, at + 4);
					payload = Buffer.from(payload.map((b, i) =>
						b ^ mask[i % 4]));
				}
				buffered = buffered.subarray(at + masked + n);
				const opcode = b0 & 15;
				if (opcode === 9) {
					frame(10, payload);
				} else if (opcode === 8) {
					socket.end();
				} else if (opcode === 0 || opcode === 1) {
					pieces.push(Buffer.from(payload));
					if (b0 & 128) {
						deliver(Buffer.concat(pieces).toString('utf8'));
						pieces = [];
					}
				}
			}
		};
		socket.on('data', (data) => {
			buffered = Buffer.concat([buffered, data]);
			if (!open) {
				const end = buffered.indexOf('\r\n\r\n');
				if (end < 0) {
					return;
				}
				const head = buffered.subarray(0, end).toString('latin1');
				buffered = buffered.subarray(end + 4);
				if (!/^HTTP\/1\.1 101 /.test(head)) {
					reject(new Error(`${url}: ${head.split('\r\n')[0]}`));
					socket.destroy();
					return;
				}
				open = true;
				resolve(ws);
			}
			frames();
		});
		socket.on('error', reject);
		socket.on('close', () => ws.onclose());
		socket.write(`GET ${pathname} HTTP/1.1\r\nHost: ${hostname}:${port}\r\n` +
			'Upgrade: websocket\r\nConnection: Upgrade\r\n' +
			`Sec-WebSocket-Key: ${key}\r\nSec-WebSocket-Version: 13\r\n\r\n`);
	});
}

// The preferences that keep Firefox from looking anything up of its own.
const prefs = {
	'app.update.auto': false,
	'app.update.enabled': false,
	'browser.shell.checkDefaultBrowser': false,
	'browser.startup.homepage_override.mstone': 'ignore',
	'datareporting.healthreport.uploadEnabled': false,
	'datareporting.policy.dataSubmissionEnabled': false,
	'toolkit.telemetry.enabled': false,
	'media.gmp-manager.updateEnabled': false,
	'media.gmp-provider.enabled': false,
	'browser.safebrowsing.update.enabled': false,
	'network.captive-portal-service.enabled': false,
	'network.connectivity-service.enabled': false,
};

// launch(firefox): the browser, headless, with a fresh HOME and profile, and its one page:
// navigate(url), evaluate(expression), click(selector), type(text), press(key), the errors
// the page raised or logged, or failed loads, ended(), close().
async function launch(firefox) {
	const home = fs.mkdtempSync(path.join(os.tmpdir(), 'firefox-'));
	const profile = path.join(home, 'profile');
	fs.mkdirSync(profile);
	const user = Object.entries(prefs)
		.map(([k, v]) => `user_pref(${JSON.stringify(k)}, ${JSON.stringify(v)});\n`);
	fs.writeFileSync(path.join(profile, 'user.js'), user.join(''));
	const child = spawn(firefox, ['--headless', '--no-remote', '--remote-debugging-port=0',
		'--profile', profile, 'about:blank'], {
		stdio: ['ignore', 'ignore', 'pipe'],
		env: { ...process.env, HOME: home, MOZ_REMOTE_SETTINGS_DEVTOOLS: '1' },
	});
	const browser = tend(child, firefox, home);
	const url = await new Promise((resolve, reject) => {
		child.stderr.on('data', () => {
			const m = /WebDriver BiDi listening on (ws:\/\/\S+)/.exec(browser.stderr());
			if (m) {
				resolve(m[1]);
			}
		});
		browser.gone.then(() => reject(browser.ended()));
	});
	const ws = await connect(`${url}/session`);
	const errors = [];
	ws.onmessage = (text) => {
		const message = JSON.parse(text);
		const error = message.type === 'error' &&
			new Error(`${message.error}: ${message.message}`);
		if (browser.answered(message.id, error, message.result)) {
			return;
		}
		if (message.method === 'log.entryAdded' &&
		    ['error', 'warn'].includes(message.params.level)) {
			errors.push(message.params.text);
		} else if (message.method === 'network.responseCompleted' &&
		    message.params.response.status >= 400) {
			const { request, response } = message.params;
			errors.push(`${request.url}: ${response.status}`);
		}
	};
	const send = (method, params = {}) =>
		browser.call((id) => ws.send(JSON.stringify({ id, method, params })));
	await send('session.new', { capabilities: {} });
	const { contexts } = await send('browsingContext.getTree', {});
	const context = contexts[0].context;
	await send('session.subscribe',
		{ events: ['log.entryAdded', 'network.responseCompleted'] });
	const actions = (list) => send('input.performActions', { context, actions: list });
	const page = {
		errors,
		ended: browser.ended,
		send,
		async navigate(to) {
			await send('browsingContext.navigate',
				{ context, url: to, wait: 'complete' });
		},
		// The expression's value, as JSON carries it.
		async evaluate(expression) {
			const r = await send('script.evaluate', {
				expression: `JSON.stringify(${expression})`, target: { context },
				awaitPromise: false,
			});
			if (r.type === 'exception') {
				throw new Error(`${expression}: ${r.exceptionDetails.text}`);
			}
			const { value } = r.result;
			return value === undefined ? undefined : JSON.parse(value);
		},
		async click(selector) {
			const box = await this.evaluate(middle(selector));
			const [x, y] = [Math.round(box.x), Math.round(box.y)];
			const steps = [
				{ type: 'pointerMove', x, y },
				{ type: 'pointerDown', button: 0 },
				{ type: 'pointerUp', button: 0 },
			];
			await actions([{
				type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' },
				actions: steps,
			}]);
		},
		type: (text) => actions([{
			type: 'key', id: 'keys', actions: [...text].flatMap((value) =>
				[{ type: 'keyDown', value }, { type: 'keyUp', value }]),
		}]),
		// press(key): Enter, say, pressed and let go.
		press: (key) => {
			const value = { Enter: '\uE007' }[key];
			return actions([{ type: 'key', id: 'keys',
				actions: [{ type: 'keyDown', value }, { type: 'keyUp', value }] }]);
		},
		// viewport(width): the page laid out that wide, or as the window is, for null.
		viewport: (width) => send('browsingContext.setViewport', {
			context, viewport: width === null ? null : { width, height: 640 },
		}),
		async screenshot(file) {
			const { data } = await send('browsingContext.captureScreenshot',
				{ context, origin: 'document' });
			fs.writeFileSync(file, Buffer.from(data, 'base64'));
		},
		close: () => browser.close(() => send('browser.close')),
	};
	return page;
}

module.exports = { launch, connect };
