// web.js - the page in a browser: its runs, what it draws, how it ends a run, every way in
// SPDX-License-Identifier: ISC
// node web.js ENGINE BROWSER WEB-DIR RUNNER PROGRAM SCREENSHOT MODULES DIR NAMES: serves
// WEB-DIR on 127.0.0.1 and opens it in headless BROWSER, of the ENGINE chromium (over its
// DevTools pipe) or firefox (over WebDriver BiDi), with PROGRAM or a module of the directory
// MODULES served in its place:
//   runs     each input DIR/NAME, for each NAME a line of the file NAMES: the page's output,
//            messages and status are RUNNER's for PROGRAM, and every mark of its charts
//            carries the numbers of its step, as read here from RUNNER's output, and stands
//            where they put it; at 320 px wide the page reads whole; in Chromium, whose
//            accessibility tree the test reads, every control and chart is named once and
//            the one live region says one line;
//   traces   crafted output, through a module that echoes its input: only a whole trace is
//            drawn, and the page says why anything else is not;
//   modules  small modules that exit, trap, loop, flood, or use closed descriptors and
//            memory outside: the page says how each ended, as RUNNER does, and keeps nothing
//            of the run before;
//   ways     ?stdin= as a user writes it, the buttons, Enter in the box, Stop, and a run
//            begun while another runs, by real input events.
// The page must raise and log no error.  In Chromium the page of test 14 is kept as the PNG
// SCREENSHOT.  Each failure says which case, where, and what, and the first ends the test,
// status 1.  Coordinates are compared with a tolerance, since the engines' Math.log10 may
// differ in the last digit.
'use strict';
const { spawnSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { serve, launch: chromiumLaunch, until } = require('./browser.js');
const { launch: firefoxLaunch } = require('./firefox.js');
const { steps } = require('./steps.js');

const [engine, browser, dir, runner, program, screenshot, modules, inputsDir, namesFile] =
	process.argv.slice(2);

const names = fs.readFileSync(namesFile, 'utf8').split('\n').slice(0, -1);
const inputs = names.map((name) => fs.readFileSync(path.join(inputsDir, name)));
const moduleFile = (name) => path.join(modules, `module_${name}.wasm`);

// runnerOf(file, input): what node's runner gives for the module file on the bytes input.
function runnerOf(file, input) {
	const r = spawnSync(process.execPath, [runner, file], { input, timeout: 20000 });
	return { stdout: r.stdout.toString('latin1'), stderr: r.stderr.toString('latin1'),
		status: r.status };
}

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

// canonical(v): v as JSON, an object's keys in order.
const canonical = (v) => JSON.stringify(v, (k, x) => (x && typeof x === 'object' &&
	!Array.isArray(x) ? Object.fromEntries(Object.entries(x).sort()) : x));

// same(what, got, want): fails, saying where, unless got is want.
function same(what, got, want) {
	if (typeof want === 'string' && got !== want) {
		throw new Error(`${what} differs at ${difference(String(got), want)}`);
	}
	if (canonical(got) !== canonical(want)) {
		throw new Error(`${what} is ${canonical(got)}, not ${canonical(want)}`);
	}
}

// The page's findings on its run, as plain values: each chart's marks with their numbers and
// the coordinates of what is drawn for them.
const findings = `(() => {
	const num = (e, a) => Number(e.getAttribute(a));
	const marks = (f, what) => [...f.querySelectorAll('.mark')].map((m) => ({
		numbers: { ...m.dataset }, ...what(m) }));
	const [widths, sides, values] = [...document.querySelectorAll('#charts figure')];
	return {
		stdout: document.getElementById('stdout').textContent,
		stderr: document.getElementById('stderr').textContent,
		status: document.getElementById('status').textContent,
		outcome: document.body.dataset.outcome,
		said: document.getElementById('outcome').textContent,
		failure: document.getElementById('failure').textContent,
		charts: document.getElementById('charts').textContent,
		figures: document.querySelectorAll('#charts figure').length,
		widths: widths && marks(widths, (m) => ({ y: num(m, 'cy') })),
		sides: sides && marks(sides, (m) => {
			const [whole, kept] = m.querySelectorAll('rect');
			return { x: num(whole, 'x'), width: num(whole, 'width'),
				keptX: num(kept, 'x'), keptWidth: num(kept, 'width'),
				m1: num(m.querySelector('.m1'), 'x1'),
				m2: num(m.querySelector('.m2'), 'x1') };
		}),
		values: values && marks(values, (m) => ({ f1: num(m.querySelector('.f1'), 'cy'),
			f2: num(m.querySelector('.f2'), 'y') + 3 })),
		minimum: values && { value: values.dataset.minimum,
			y: num(values.querySelector('line.minimum'), 'y1') },
	};
})()`;

// Coordinates that the engines compute in floating point agree to this.
const EPS = 1e-6;
const near = (a, b, scale = 1) => Math.abs(a - b) <= EPS * Math.max(1, Math.abs(scale));

// drawn(shown, got, trace): every chart's marks are the trace's steps, each carrying its
// numbers and standing where they put it.
function drawn(shown, got, trace) {
	const want = trace.steps.map((s) => Object.fromEntries(Object.entries(s)
		.map(([k, v]) => [k, String(v)])));
	same(`on ${shown} the charts`, got.figures, 3);
	for (const chart of ['widths', 'sides', 'values']) {
		same(`on ${shown} the ${chart} chart's marks`, got[chart].length, want.length);
		got[chart].forEach((m, i) => same(`on ${shown} the ${chart} chart's mark ${i + 1}`,
			m.numbers, want[i]));
	}
	const s = trace.steps;
	// Each row: the kept part inside the interval where its ends put it, and the probes
	// in order at m1 and m2.
	got.sides.forEach((r, i) => {
		const at = (v) => r.x + (r.width * Number(v - s[i].lo)) / Number(s[i].hi - s[i].lo);
		const where = `on ${shown} step ${i + 1}'s row`;
		if (!near(r.keptX, at(s[i].keptLo), r.width) ||
		    !near(r.keptX + r.keptWidth, at(s[i].keptHi), r.width) ||
		    r.keptX < r.x - EPS || r.keptX + r.keptWidth > r.x + r.width + EPS) {
			throw new Error(`${where} draws the kept part at ${r.keptX}..` +
				`${r.keptX + r.keptWidth}, ` +
				`not ${at(s[i].keptLo)}..${at(s[i].keptHi)}`);
		}
		if (!near(r.m1, at(s[i].m1), r.width) || !near(r.m2, at(s[i].m2), r.width) ||
		    !(r.m1 < r.m2)) {
			throw new Error(`${where} draws the probes at ${r.m1} and ${r.m2}, ` +
				'not at ' +
				`${at(s[i].m1)} and ${at(s[i].m2)}`);
		}
	});
	// The widths never grow, and a narrower one stands lower, an equal one as high.
	got.widths.forEach((w, i) => {
		if (i === 0) {
			return;
		}
		const [a, b] = [s[i - 1].keptHi - s[i - 1].keptLo, s[i].keptHi - s[i].keptLo];
		const [ya, yb] = [got.widths[i - 1].y, w.y];
		if (b > a || (b < a && !(yb > ya)) || (b === a && !near(ya, yb, ya))) {
			throw new Error(`on ${shown} step ${i + 1}'s width ${b} stands at ${yb}, ` +
				`step ${i}'s ${a} at ${ya}`);
		}
	});
	// The values stand on the chart's scale, a height linear in the log of the value above
	// the minimum plus 1, which puts the minimum's line where that is 0.
	const above = (f) => Math.log10(Number(f - trace.result + 1n));
	const points = s.flatMap((step, i) => [
		[above(step.f1), got.values[i].f1, `f1 of step ${i + 1}`],
		[above(step.f2), got.values[i].f2, `f2 of step ${i + 1}`]]);
	const [low, high] = [points.reduce((p, q) => (q[0] < p[0] ? q : p)),
		points.reduce((p, q) => (q[0] > p[0] ? q : p))];
	const slope = high[0] > low[0] ? (high[1] - low[1]) / (high[0] - low[0]) : 0;
	const floor = low[1] - slope * low[0];
	for (const [x, y, which] of [...points, [0, got.minimum.y, 'the minimum\'s line']]) {
		if (Math.abs(y - (floor + slope * x)) > 1e-3 || slope > 0) {
			throw new Error(`on ${shown} ${which} stands at ${y}, not at ` +
				`${floor + slope * x}, where the scale of the others puts it`);
		}
	}
	same(`on ${shown} the minimum`, got.minimum.value, String(trace.result));
}

// query(bytes): ?stdin= of the bytes, each percent-encoded.
const query = (bytes) => '?stdin=' +
	[...bytes].map((b) => `%${b.toString(16).padStart(2, '0')}`).join('');

// asRunner(what, got, want): the page's output, messages and status are want's.
function asRunner(what, got, want) {
	same(`${what}: the page's stdout`, got.stdout, want.stdout);
	same(`${what}: the page's stderr`, got.stderr, want.stderr);
	same(`${what}: the page's status`, got.status, String(want.status));
}

// browse(page, origin): the page's ways of being driven here.
function browse(page, origin) {
	return {
		// open(search, what): the page at search, until its run is shown; its findings.
		async open(search, what) {
			await page.navigate(`${origin}/${search}`);
			const at = JSON.stringify(search);
			await until(page, `location.search === ${at} &&
				["done", "refused", "ready"].includes(document.body.dataset.run)`,
			15, what);
			return page.evaluate(findings);
		},
		// shown(what, before): the findings once a run is shown, the last at before.
		async shown(what, before) {
			const last = JSON.stringify(before);
			await until(page, `document.body.dataset.run === 'done' &&
				document.body.dataset.shownAt !== ${last}`, 15, what);
			return page.evaluate(findings);
		},
		shownAt: () => page.evaluate('document.body.dataset.shownAt || ""'),
		state: (key) => page.evaluate(`document.body.dataset.${key}`),
		// clean(what): the page has raised and logged no error.
		clean(what) {
			if (page.errors.length > 0) {
				const said = page.errors.join('; ');
				throw new Error(`${what}: the page said: ${said}`);
			}
		},
	};
}

// readable(page, got): in the engine's own accessibility tree, every control and every chart
// is named, each once, and the one live region says one line, the page's line on the run.
async function readable(page, got) {
	const { nodes } = await page.call('Accessibility.getFullAXTree');
	const shown = nodes.filter((n) => !n.ignored);
	const name = (n) => n.name?.value || '';
	for (const n of shown.filter((x) => ['button', 'textbox'].includes(x.role?.value))) {
		if (!name(n).trim()) {
			throw new Error(`a ${n.role.value} of the page has no name`);
		}
	}
	const titles = await page.evaluate(`[...document.querySelectorAll('#charts figcaption')]
		.map((c) => c.querySelector('strong').textContent)`);
	same('the charts named in the tree', titles.length, 3);
	const text = ['StaticText', 'InlineTextBox'];
	for (const caption of titles) {
		const named = shown.filter((n) => !text.includes(n.role?.value) &&
			name(n) === caption);
		if (named.length !== 1) {
			throw new Error(`the chart "${caption}" is named ${named.length} ` +
				`times: ${named.map((n) => n.role?.value).join(', ')}`);
		}
	}
	const live = shown.filter((n) => (n.properties || []).some((p) => p.name === 'live' &&
		p.value.value !== 'off'));
	same('the live regions', live.map((n) => n.role?.value), ['status']);
	const byId = new Map(nodes.map((n) => [n.nodeId, n]));
	const words = (n) => (n.role?.value === 'StaticText' ? name(n) :
		(n.childIds || []).map((id) => words(byId.get(id) || {})).join(''));
	same('the live region\'s words', words(live[0]), got.said);
	if (got.said.includes('\n')) {
		throw new Error(`the live region says more than one line: ${got.said}`);
	}
}

// narrow(page, what): at 320 px wide, the page reads whole: nothing scrolls sideways, every
// word of a chart is inside it, and the failure line is whole.
async function narrow(page, what) {
	await page.viewport(320);
	try {
		const layout = await page.evaluate(`(() => {
			const out = [];
			const root = document.documentElement;
			if (root.scrollWidth > root.clientWidth) {
				out.push('the page is ' + root.scrollWidth + ' px wide');
			}
			for (const svg of document.querySelectorAll('#charts svg')) {
				const box = svg.getBoundingClientRect();
				const beyond = (r) => r.left < box.left - 0.5 ||
					r.right > box.right + 0.5 || r.top < box.top - 0.5 ||
					r.bottom > box.bottom + 0.5;
				const cut = [...svg.querySelectorAll('text')]
					.filter((t) => beyond(t.getBoundingClientRect()));
				out.push(...cut.map((t) => '"' + t.textContent + '" is cut'));
			}
			const f = document.getElementById('failure');
			if (f.scrollWidth > f.clientWidth) {
				out.push('the failure line is cut');
			}
			return out;
		})()`);
		if (layout.length > 0) {
			throw new Error(`at 320 px, ${what}: ${layout.slice(0, 3).join('; ')}`);
		}
	} finally {
		await page.viewport(null);
	}
}

// runs(page, b): each input's run, as the runner's, drawn where its numbers put it.
async function runs(page, b) {
	for (const [n, input] of inputs.entries()) {
		const what = `${names[n]} ${JSON.stringify(input.toString('latin1'))}`;
		const want = runnerOf(program, input);
		const got = await b.open(query(input), `the page's run of ${what}`);
		same(`on ${what} the page's failure line`, got.failure, '');
		asRunner(`on ${what}`, got, want);
		const trace = want.status === 0 ? steps(want.stdout) : null;
		if (trace !== null) {
			drawn(what, got, trace);
			same(`on ${what} the page's line`, got.said,
				`Exit status 0; minimum ${trace.result}.`);
		} else {
			same(`on ${what} the charts`, got.figures, 0);
		}
		b.clean(what);
		if (names[n] === 'test-14' && engine === 'chromium') {
			await page.screenshot(screenshot);
			await readable(page, got);
		}
		if (names[n] === 'test-5' || names[n] === 'test-14') {
			await narrow(page, `${names[n]}, whose parts and values reach furthest`);
		}
	}
	console.log(`ok: ${engine}: ${inputs.length} runs as the runner's, ` +
		'every mark where its numbers put it, whole at 320 px' +
		(engine === 'chromium' ? ', each control and chart named once' : ''));
}

// traces(b, instead): crafted output, echoed: only the whole trace drawn, and why not.
async function traces(b, instead) {
	instead.set('/ternary-search.wasm', moduleFile('echo'));
	const whole = runnerOf(program, Buffer.from('0')).stdout;
	const five = runnerOf(program, Buffer.from('5')).stdout;
	const [first, ...rest] = whole.split('\n\n');
	const l = first.split('\n');
	const swapped = [[l[1].trim(), `${l[0]} `, l[2], l[3]].join('\n'), ...rest].join('\n\n');
	const crafted = [
		['test 0 whole', whole, null],
		['test 5 cut after a step, then 1', `${five.slice(0, five.indexOf('\n\n') + 2)}1`,
			'more than 3'],
		['test 0 with step 1\'s values swapped', swapped, 'choose the right part'],
		['test 0 and a stray byte', `${whole}\n`, 'not the minimum alone'],
		['test 0 with a step written -0', whole.replace(/^(-?\d+)/, '-0'), '-0'],
		['nothing', '', 'more than 3'],
	];
	for (const [what, text, why] of crafted) {
		const got = await b.open(query(Buffer.from(text, 'latin1')), what);
		same(`${what}: the page's stdout`, got.stdout, text);
		if (why === null) {
			drawn(what, got, steps(text));
		} else if (got.figures !== 0 || !got.charts.startsWith('Nothing is drawn: ') ||
		    !got.charts.includes(why)) {
			throw new Error(`${what}: the page draws ${got.figures} charts and says ` +
				`${JSON.stringify(got.charts.slice(0, 200))}, not why (${why})`);
		}
		b.clean(what);
	}
	console.log(`ok: ${crafted.length} crafted outputs, only the whole trace drawn`);
}

// ended(page, b, instead): each module's run ends as under the runner, and says how.
async function ended(page, b, instead) {
	const table = [
		['exit_300', 'status'], ['exit_max', 'status'], ['write_closed', 'status'],
		['read_closed', 'status'], ['outside', 'status'], ['trap', 'trap'],
		['no_start', 'start'], ['flood', 'limit'], ['imports', 'refused'],
	];
	const input = Buffer.from('hello');
	for (const [name, outcome] of table) {
		const what = `module ${name}`;
		instead.set('/ternary-search.wasm', moduleFile(name));
		const got = await b.open(query(input), what);
		const want = runnerOf(moduleFile(name), input);
		if (outcome === 'refused') {
			same(`${what}: the page's state`, await b.state('run'), 'refused');
			await narrow(page, 'a module refused, its failure line long');
			if (!got.failure.includes('wasi_snapshot_preview1.sock_accept')) {
				const said = JSON.stringify(got.failure);
				throw new Error(`${what}: the page says ${said}`);
			}
		} else {
			same(`${what}: the page's outcome`, got.outcome, outcome);
		}
		if (name === 'outside') {
			// EOVERFLOW for a buffer, a list of them and a count's place outside
			// memory, as node 20 answers; node 18 answers EINVAL for the list.
			same(`${what}: the page's stderr`, got.stderr, '61\n61\n61\n');
			if (Number(process.versions.node.split('.')[0]) < 20) {
				want.stderr = got.stderr;
			}
		}
		if (outcome === 'status') {
			asRunner(what, got, want);
		} else if (outcome === 'trap') {
			same(`${what}: the page's stdout`, got.stdout, want.stdout);
			same(`${what}: the runner's status`, want.status, 1);
			same(`${what}: the page's status`, got.status, 'none');
		} else if (outcome === 'limit') {
			same(`${what}: what the page kept`, got.stdout.length, 1 << 20);
		}
		b.clean(what);
	}
	console.log(`ok: ${table.length} modules end as under the runner`);
}

// ways(page, b, origin, instead): ?stdin= as written, a button, Enter, a run during a run,
// Stop and the time limit, by real input events.
async function ways(page, b, origin, instead) {
	instead.delete('/ternary-search.wasm');
	const searches = [
		['?stdin=+7', '+7'], ['?stdin=%zz5', '%zz5'], ['?stdin=3&stdin=4', '3'],
		['?stdin=1%C3%A9', '1\u00c3\u00a9'], ['?stdin=%2b%30', '+0'],
	];
	for (const [search, bytes] of searches) {
		asRunner(search, await b.open(search, search),
			runnerOf(program, Buffer.from(bytes, 'latin1')));
		b.clean(search);
	}
	await b.open('', 'the page with no input');
	let before = await b.shownAt();
	await page.click('#tests button:nth-child(13)');
	asRunner('a click on 12', await b.shown('a click on 12', before),
		runnerOf(program, Buffer.from('12\n')));
	before = await b.shownAt();
	await page.evaluate('document.getElementById("input").value = ""');
	await page.click('#input');
	await page.type('9');
	await page.press('Enter');
	asRunner('9 and Enter in the box', await b.shown('9 and Enter', before),
		runnerOf(program, Buffer.from('9')));
	// After a run drawn, a failed one leaves nothing of it.
	before = await b.shownAt();
	await page.evaluate('document.getElementById("input").value = ""');
	await page.type('x');
	await page.press('Enter');
	const failed = await b.shown('x and Enter', before);
	asRunner('x and Enter after 9', failed, runnerOf(program, Buffer.from('x')));
	same('x and Enter after 9: the charts', failed.figures, 0);
	// A long run, stopped by a click on 6 once it is under way, which alone is shown.  The
	// reader takes some 30 ms over 10 MiB of blanks, less than a poll and an input event take
	// on a busy machine, so the page clicks for itself as the run begins.
	before = await b.shownAt();
	await page.evaluate(`(() => {
		const six = document.querySelector("#tests button:nth-child(7)");
		new MutationObserver((records, observer) => {
			if (document.body.dataset.run === "running") {
				observer.disconnect();
				six.click();
			}
		}).observe(document.body, { attributes: true, attributeFilter: ["data-run"] });
		document.getElementById("input").value = " ".repeat(${10 << 20}) + "5";
		return true;
	})()`);
	await page.click('#form button[type=submit]');
	asRunner('a click on 6 during a long run', await b.shown('6 during a run', before),
		runnerOf(program, Buffer.from('6\n')));
	// A run that never ends, stopped by the reader, then at the page's limit.
	instead.set('/ternary-search.wasm', moduleFile('loop'));
	await page.navigate(`${origin}/?stdin=1`);
	await until(page, 'document.body.dataset.run === "running"', 5, 'the endless run');
	await page.click('#stop');
	await until(page, 'document.body.dataset.run === "done"', 5, 'Stop');
	same('Stop: the outcome', await b.state('outcome'), 'stopped');
	await page.navigate(`${origin}/?stdin=2`);
	await until(page, 'document.body.dataset.run === "done"', 15, 'the limit');
	same('the limit: the outcome', await b.state('outcome'), 'time');
	b.clean('the ways in');
	console.log(`ok: ${searches.length} ways of ?stdin=, a button, Enter, a run during a run,` +
		' Stop and the time limit');
}

async function main() {
	const { server, origin, instead } = await serve(fs.realpathSync(dir));
	const page = await (engine === 'firefox' ? firefoxLaunch : chromiumLaunch)(browser);
	const b = browse(page, origin);
	try {
		await runs(page, b);
		await traces(b, instead);
		await ended(page, b, instead);
		await ways(page, b, origin, instead);
	} finally {
		await page.close();
		server.close();
	}
}

main().catch((e) => {
	console.log(`FAIL: ${e.message}`);
	process.exitCode = 1;
});
