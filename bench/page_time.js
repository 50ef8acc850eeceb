// page_time.js - how soon the web page shows a run after navigation, and how many bytes it loads
// SPDX-License-Identifier: ISC
// node bench/page_time.js [WEB-DIR [CHROMIUM [FIREFOX]]]: WEB-DIR (build/wasi/web) served on
// 127.0.0.1 and opened in each engine, headless CHROMIUM (chromium) and FIREFOX (firefox-esr),
// on test 5, twenty times, each in a new navigation; prints, for each, the milliseconds from
// the start of each navigation to the run shown, by the page's own clock, and the bytes of
// each file the page loads, as served and gzipped.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { serve, launch, until } = require('../tests/browser.js');
const firefox = require('../tests/firefox.js');

const dir = fs.realpathSync(process.argv[2] || 'build/wasi/web');
const engines = [['chromium', launch, process.argv[3] || 'chromium'],
	['firefox', firefox.launch, process.argv[4] || 'firefox-esr']];

async function main() {
	let total = 0;
	let gzipped = 0;
	const loaded = fs.readdirSync(dir).filter((f) => /\.(html|css|m?js|wasm|svg)$/.test(f));
	for (const file of loaded) {
		const bytes = fs.readFileSync(path.join(dir, file));
		const small = zlib.gzipSync(bytes, { level: 9 }).length;
		console.log(`${file.padEnd(20)} ${String(bytes.length).padStart(8)} ` +
			`${String(small).padStart(8)}`);
		total += bytes.length;
		gzipped += small;
	}
	console.log(`${'in all'.padEnd(20)} ${String(total).padStart(8)} ` +
		`${String(gzipped).padStart(8)}`);

	const { server, origin } = await serve(dir);
	try {
		for (const [engine, start, browser] of engines) {
			await timed(engine, await start(browser), origin);
		}
	} finally {
		server.close();
	}
}

// timed(engine, page, origin): the page of origin's test 5, twenty times in page.
async function timed(engine, page, origin) {
	const times = [];
	try {
		for (let i = 0; i < 20; i++) {
			const query = `?stdin=5&run=${i}`;
			await page.navigate(`${origin}/${query}`);
			await until(page,
				`location.search === '${query}' &&
				document.body.dataset.run === 'done'`,
				10, `run ${i}`);
			times.push(Number(await page.evaluate('document.body.dataset.shownAt')));
		}
	} finally {
		await page.close();
	}
	times.sort((a, b) => a - b);
	const ms = (t) => t.toFixed(1);
	console.log(`${engine}: run shown after navigation, ms: fastest ${ms(times[0])}, ` +
		`median ${ms(times[10])}, slowest ${ms(times[19])}, of ${times.length}`);
	if (page.errors.length > 0) {
		console.log(`${engine}: the page said: ${page.errors.join('; ')}`);
		process.exitCode = 1;
	}
}

main().catch((e) => {
	console.error(`page_time.js: ${e.message}`);
	process.exitCode = 1;
});
