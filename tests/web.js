// web.js - the page's runs in Chromium, byte for byte those of the node runner on the same program
// SPDX-License-Identifier: ISC
// node web.js CHROMIUM WEB-DIR RUNNER PROGRAM INPUTS SCREENSHOT: serves WEB-DIR on 127.0.0.1
// and opens, in headless CHROMIUM, the page on each test number and each input of the file
// INPUTS; the page's standard output, standard error and status must be what RUNNER gives
// for PROGRAM, its charts one mark a step and the minimum the output ends with, or none for a
// run that is not a whole trace, and it must raise and log no error.  The page of test 14 is
// kept as the PNG SCREENSHOT.  Exits 1 on the first case that fails, saying why.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const { serve, launch, until } = require('./browser.js');

const [chromium, dir, runner, program, inputsFile, screenshot] = process.argv.slice(2);

// unescape(line): the bytes of a line of INPUTS, with printf's \n, \t and \xHH.
function unescape(line) {
	const bytes = [];
	for (let i = 0; i < line.length; i++) {
		if (line[i] === '\\' && line[i + 1] === 'n') {
			bytes.push(10);
			i++;
		} else if (line[i] === '\\' && line[i + 1] === 't') {
			bytes.push(9);
			i++;
		} else if (line[i] === '\\' && line[i + 1] === 'x') {
			bytes.push(parseInt(line.slice(i + 2, i + 4), 16));
			i += 3;
		} else {
			bytes.push(line.charCodeAt(i));
		}
	}
	return Buffer.from(bytes);
}

const inputs = [];
for (let n = 0; n < 20; n++) {
	inputs.push(Buffer.from(String(n)));
}
for (const line of fs.readFileSync(inputsFile, 'latin1').split('\n').slice(0, -1)) {
	if (!line.startsWith('# ')) {
		inputs.push(unescape(line));
	}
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
		for (const input of inputs) {
			const shown = JSON.stringify(input.toString('latin1'));
			const want = spawnSync(process.execPath, [runner, program], { input });
			const stdout = want.stdout.toString('latin1');
			const query = '?stdin=' + [...input].map((b) => '%' + b.toString(16).padStart(2, '0'))
				.join('');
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
				if (JSON.stringify(got[key]) !== JSON.stringify(expected[key])) {
					throw new Error(`on ${shown} the page's ${key} is ${JSON.stringify(got[key])}, ` +
						`not ${JSON.stringify(expected[key])}`);
				}
			}
			if (page.errors.length > 0) {
				throw new Error(`on ${shown} the page said: ${page.errors.join('; ')}`);
			}
			if (input.toString() === '14') {
				await page.screenshot(screenshot);
			}
			console.log(`ok: ${shown}: status ${want.status}, ${stdout.length} bytes, ` +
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
		console.log(`ok: ${inputs.length} runs in Chromium as under node; the page of 14 in ${screenshot}`);
	}
}

main().catch((e) => {
	console.log(`FAIL: ${e.message}`);
	process.exitCode = 1;
});
