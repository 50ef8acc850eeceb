// web.js - the page's runs in Chromium, byte for byte those of the node runner on the same program
// SPDX-License-Identifier: ISC
// node web.js CHROMIUM WEB-DIR RUNNER PROGRAM SCREENSHOT DIR NAMES: serves WEB-DIR on 127.0.0.1
// and opens, in headless CHROMIUM, the page on each input DIR/NAME for each NAME, a line of the
// file NAMES; the page's standard output, standard error and status must be what RUNNER gives
// for PROGRAM, its charts one mark a step and the minimum the output ends with, or none for a
// run that is not a whole trace, and it must raise and log no error.  The page of test 14 is
// kept as the PNG SCREENSHOT.  Exits 1 on the first case that fails, saying why.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const { serve, launch, until } = require('./browser.js');

const [chromium, dir, runner, program, screenshot, inputsDir, namesFile] = process.argv.slice(2);

const names = fs.readFileSync(namesFile, 'utf8').split('\n').slice(0, -1);
const inputs = names.map((name) => fs.readFileSync(`${inputsDir}/${name}`));

// shownLine(text, at): the line of text that holds the index at, invisible bytes escaped.
function shownLine(text, at) {
	const start = text.lastIndexOf('\n', at - 1) + 1;
	const end = text.indexOf('\n', at);
	return JSON.stringify(text.slice(start, end < 0 ? text.length : end + 1).slice(0, 160));
}

// difference(got, want): where the text got first differs from want, by byte, line and
// step, with that line from each.
function difference(got, want) {
	let i = 0;
	while (i < got.length && i < want.length && got[i] === want[i]) {
		i++;
	}
	const line = got.slice(0, i).split('\n').length;
	return `byte ${i + 1}, line ${line} (step ${Math.floor((line - 1) / 5) + 1}'s line ` +
		`${(line - 1) % 5 + 1} of 5, or the result): wanted ${shownLine(want, i)}, ` +
		`got ${shownLine(got, i)}`;
}

// The page's findings on its run, as plain values.
const findings = `(() => {
	const figures = [...document.querySelectorAll('#charts figure')];
	return {
		stdout: document.getElementById('stdout').textContent,
		stderr: document.getElementById('stderr').textContent,
		status: document.getElementById('status').textContent,
		marks: figures.map((f) => f.querySelectorAll('.mark').length),
		minimum: figures.map((f) => f.dataset.minimum).filter((m) => m !== undefined),
		failure: document.getElementById('failure').textContent,
	};
})()`;

async function main() {
	const { server, origin } = await serve(fs.realpathSync(dir));
	const page = await launch(chromium);
	let failed = '';
	try {
		for (const [n, input] of inputs.entries()) {
			const shown = `${names[n]} ${JSON.stringify(input.toString('latin1'))}`;
			const want = spawnSync(process.execPath, [runner, program], { input });
			const stdout = want.stdout.toString('latin1');
			const hex = [...input].map((b) => b.toString(16).padStart(2, '0'));
			const query = '?stdin=' + hex.map((h) => `%${h}`).join('');
			await page.navigate(origin + '/' + query);
			await until(page, `location.search === ${JSON.stringify(query)} &&
				['done', 'refused'].includes(document.body.dataset.run)`, 10,
				`the page's run of ${shown}`);
			const got = await page.evaluate(findings);
			const steps = want.status === 0 ? stdout.split('\n\n').length - 1 : 0;
			const result = stdout.slice(stdout.lastIndexOf('\n') + 1);
			const expected = {
				failure: '',
				stdout,
				stderr: want.stderr.toString('latin1'),
				status: String(want.status),
				marks: want.status === 0 ? [steps, steps, steps] : [],
				minimum: want.status === 0 ? [result] : [],
			};
			for (const key of Object.keys(expected)) {
				const [g, e] = [got[key], expected[key]];
				if (typeof e === 'string' && g !== e) {
					const what = `on ${shown} the page's ${key}`;
					throw new Error(`${what} differs at ${difference(g, e)}`);
				}
				if (JSON.stringify(g) !== JSON.stringify(e)) {
					throw new Error(`on ${shown} the page's ${key} is ` +
						`${JSON.stringify(g)}, not ${JSON.stringify(e)}`);
				}
			}
			if (page.errors.length > 0) {
				throw new Error(`on ${shown} the page said: ` +
					page.errors.join('; '));
			}
			if (names[n] === 'test-14') {
				await page.screenshot(screenshot);
			}
			console.log(`ok: ${shown}: status ${want.status}, ` +
				`${stdout.length} bytes, ` +
				`${steps} steps drawn`);
		}
	} catch (e) {
		failed = e.message;
	} finally {
		await page.close();
		server.close();
	}
	if (failed) {
		console.log(`FAIL: ${failed}`);
		process.exitCode = 1;
	} else {
		console.log(`ok: ${inputs.length} runs in Chromium as under node; ` +
			`the page of 14 in ${screenshot}`);
	}
}

main().catch((e) => {
	console.log(`FAIL: ${e.message}`);
	process.exitCode = 1;
});
