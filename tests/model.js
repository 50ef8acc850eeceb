// model.js - the trace's model that the page draws from, against a table of traces
// SPDX-License-Identifier: ISC
// node model.js TRACE-MJS RUNNER PROGRAM: the model reads each test's output, as RUNNER gives
// it for PROGRAM, as the trace that steps.js reads, and refuses each broken one, saying why.
'use strict';
const { spawnSync } = require('child_process');
const { steps } = require('./steps.js');

const [model, runner, program] = process.argv.slice(2);
const output = (n) => spawnSync(process.execPath, [runner, program], { input: String(n) })
	.stdout.toString('latin1');
const text = (v) => JSON.stringify(v, (k, x) => (typeof x === 'bigint' ? String(x) : x));

async function main() {
	const { parse, kept } = await import(model);
	for (let n = 0; n < 20; n++) {
		const out = output(n);
		const got = parse(out);
		const want = steps(out);
		if (text(got) !== text(want)) {
			throw new Error(`test ${n}: the model reads ${text(got).slice(0, 300)}, ` +
				`not ${text(want).slice(0, 300)}`);
		}
	}
	console.log('ok: the model reads each test\'s trace step by step as steps.js does');

	const whole = output(0);
	const five = output(5);
	const [first, ...rest] = whole.split('\n\n');
	const l = first.split('\n');
	const step1 = (lines) => [lines.join('\n'), ...rest].join('\n\n');
	const broken = [
		['nothing', '', 'more than 3'],
		['test 5 cut after one step, then 1', `${five.slice(0, five.indexOf('\n\n') + 2)}1`,
			'after 1 steps, at line 6, the output is no step'],
		['step 1\'s values swapped', step1([l[1].trim(), `${l[0]} `, l[2], l[3]]),
			'its values 2222222277777779 and 2222222211111112 choose the right part'],
		['a stray newline at the end', `${whole}\n`, 'not the minimum alone'],
		['the result with a leading zero', whole.replace(/1$/, '01'),
			'not the minimum alone'],
		['step 1\'s m1 off by one', step1([l[0], l[1], '-33333333', l[3]]),
			'are not at a third and two thirds of [-100000000, 100000000]'],
		['a value written -0', step1(['-0', l[1], l[2], l[3]]), 'writes -0'],
		['no blank after f2', whole.replace(/^(-?\d+\n-?\d+) \n/gm, '$1\n'), 'more than 3'],
		['CRLF line ends', whole.replace(/\n/g, '\r\n'), 'more than 3'],
		['a step after the last', five.replace(/1$/, '1\n1 \n-7\n-5 -7 -5\n\n1'),
			'comes after the interval [-7, -5]'],
		['a step that keeps what no value chooses', step1([l[0], l[1], l[2],
			'33333333 -33333334 33333333']), 'choose the left part'],
	];
	for (const [what, trace, why] of broken) {
		const got = parse(trace);
		if (got.why === undefined || !got.why.includes(why)) {
			throw new Error(`${what}: the model gives ${text(got).slice(0, 200)}, ` +
				`not why (${why})`);
		}
	}
	console.log(`ok: ${broken.length} broken traces refused, each saying why`);

	const parts = [[1n, 2n, 'left', 0n, 8n], [2n, 1n, 'right', 4n, 12n],
		[3n, 3n, 'middle', 4n, 8n]];
	for (const [f1, f2, part, lo, hi] of parts) {
		const k = kept(0n, 12n, 4n, 8n, f1, f2);
		if (k.part !== part || k.lo !== lo || k.hi !== hi) {
			throw new Error(`f1 ${f1}, f2 ${f2} keep ${text(k)}, ` +
				`not the ${part} [${lo}, ${hi}]`);
		}
	}
	console.log('ok: each pair of values keeps its part of [0, 12]');
}

main().catch((e) => {
	console.log(`FAIL: ${e.message}`);
	process.exitCode = 1;
});
