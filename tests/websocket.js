// websocket.js - the WebSocket client that drives Firefox, against a server of its own here
// SPDX-License-Identifier: ISC
// node websocket.js: a server on 127.0.0.1 that answers the client's handshake, then sends
// messages of 7-, 16- and 64-bit lengths, one in pieces, frames split across writes and two
// in one write, and a ping between them; the client must read each message whole, answer the
// ping with its payload, and send masked frames the server reads back as written.
'use strict';
const crypto = require('crypto');
const net = require('net');
const { connect } = require('./firefox.js');

// frame(opcode, payload, fin): a server's frame, unmasked.
function frame(opcode, payload, fin = true) {
	const n = payload.length;
	let head;
	if (n < 126) {
		head = Buffer.from([(fin ? 0x80 : 0) | opcode, n]);
	} else if (n < 65536) {
		head = Buffer.from([(fin ? 0x80 : 0) | opcode, 126, n >> 8, n & 255]);
	} else {
		head = Buffer.alloc(10);
		head[0] = (fin ? 0x80 : 0) | opcode;
		head[1] = 127;
		head.writeBigUInt64BE(BigInt(n), 2);
	}
	return Buffer.concat([head, payload]);
}

// unmask(data): the client's frames in data, as [opcode, payload]; each must be masked.
function unmask(data) {
	const out = [];
	let at = 0;
	while (at < data.length) {
		const opcode = data[at] & 15;
		if (!(data[at + 1] & 128)) {
			throw new Error('the client sent a frame without a mask');
		}
		let n = data[at + 1] & 127;
		let start = at + 2;
		if (n === 126) {
			n = data.readUInt16BE(at + 2);
			start = at + 4;
		} else if (n === 127) {
			n = Number(data.readBigUInt64BE(at + 2));
			start = at + 10;
		}
		const mask = data.subarray(start, start + 4);
		out.push([opcode, Buffer.from(data.subarray(start + 4, start + 4 + n)
			.map((b, i) => b ^ mask[i % 4]))]);
		at = start + 4 + n;
	}
	return out;
}

const sizes = [5, 125, 126, 65535, 65536, 200000];
const texts = sizes.map((n) => 'x'.repeat(n - 1) + String(n % 10));

// GUID is the handshake's own, which RFC 6455 fixes.
const GUID = '258EAFA5-E914-47DA-95CA-C5AB0DC85B11';

// answer(socket, request): the handshake answered, then every message and a ping, sent in
// writes cut at awkward places: inside a header and inside a length.
function answer(socket, request) {
	const key = /Sec-WebSocket-Key: (\S+)/i.exec(request.toString('latin1'))[1];
	const accept = crypto.createHash('sha1').update(key + GUID).digest('base64');
	const all = texts.map((text) => frame(1, Buffer.from(text)));
	// One message in three pieces, with a ping among them.
	all.push(frame(1, Buffer.from('in '), false), frame(9, Buffer.from('ping!')),
		frame(0, Buffer.from('three '), false), frame(0, Buffer.from('pieces')));
	const bytes = Buffer.concat(all);
	socket.write('HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\n' +
		`Connection: Upgrade\r\nSec-WebSocket-Accept: ${accept}\r\n\r\n`);
	let at = 0;
	for (const cut of [1, 3, 140, 150, 66000, bytes.length]) {
		const end = Math.min(cut, bytes.length);
		socket.write(bytes.subarray(at, end));
		at = end;
	}
}

async function main() {
	let got = Buffer.alloc(0);
	let done;
	const finished = new Promise((resolve) => { done = resolve; });
	const server = net.createServer((socket) => {
		let handshook = false;
		socket.on('data', (data) => {
			if (!handshook) {
				handshook = true;
				answer(socket, data);
				return;
			}
			got = Buffer.concat([got, data]);
			done();
		});
	});
	await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
	const ws = await connect(`ws://127.0.0.1:${server.address().port}/session`);
	const messages = [];
	let timer;
	const all = new Promise((resolve, reject) => {
		const late = () => new Error(`${messages.length} of ${texts.length + 1} messages ` +
			`arrived in 10 s, of ${messages.map((m) => m.length).join(', ')} bytes`);
		timer = setTimeout(() => reject(late()), 10000);
		ws.onmessage = (text) => {
			messages.push(text);
			if (messages.length === texts.length + 1) {
				resolve();
			}
		};
	});
	try {
		await all;
	} finally {
		clearTimeout(timer);
	}
	for (const [i, text] of texts.entries()) {
		if (messages[i] !== text) {
			throw new Error(`message ${i + 1}, of ${sizes[i]} bytes, read as ` +
				`${messages[i].length} bytes`);
		}
	}
	if (messages[texts.length] !== 'in three pieces') {
		const read = JSON.stringify(messages[texts.length]);
		throw new Error(`the message in pieces read as ${read}`);
	}
	ws.send('é'.repeat(70000));
	await finished;
	await new Promise((r) => setTimeout(r, 200));
	const frames = unmask(got);
	const pong = frames.find(([op]) => op === 10);
	if (!pong || pong[1].toString() !== 'ping!') {
		throw new Error('the ping was not answered with its payload');
	}
	const sent = frames.find(([op]) => op === 1);
	if (!sent || sent[1].toString() !== 'é'.repeat(70000)) {
		throw new Error('the client\'s message of 140000 bytes did not arrive as sent');
	}
	ws.close();
	server.close();
	console.log(`ok: ${texts.length + 1} messages of 5 to 200000 bytes, one in pieces and ` +
		'frames split across reads, read whole; the ping answered; ' +
		'a 64-bit frame sent masked');
}

main().catch((e) => {
	console.log(`FAIL: ${e.message}`);
	process.exit(1);
});
