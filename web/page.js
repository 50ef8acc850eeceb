// page.js - runs ternary-search.wasm off the page's thread and draws the search from what it wrote
// SPDX-License-Identifier: ISC
import { RANGE, parse } from './trace.mjs';
import { refused } from './wasi.js';

// A run ends at the first of these, or when the reader stops it; the page names them.
const SECONDS = 10;
const BYTES = 1 << 20;
const SVG = 'http://www.w3.org/2000/svg';

const $ = (id) => document.getElementById(id);

// text(bytes): a string of one character for each byte, so that the text is the bytes.
function text(bytes) {
	let s = '';
	for (let i = 0; i < bytes.length; i += 8192) {
		s += String.fromCharCode(...bytes.subarray(i, i + 8192));
	}
	return s;
}

// queryInput(search): the bytes of the first ?stdin=, or null when there is none: each %HH
// the byte it names, anything else, '+' and a '%' that names no byte among it, its UTF-8.
function queryInput(search) {
	for (const pair of search.replace(/^\?/, '').split('&')) {
		if (!pair.startsWith('stdin=')) {
			continue;
		}
		const raw = pair.slice('stdin='.length);
		const out = [];
		const utf8 = new TextEncoder();
		for (let i = 0; i < raw.length; i++) {
			const hex = raw.slice(i + 1, i + 3);
			if (raw[i] === '%' && /^[0-9A-Fa-f]{2}$/.test(hex)) {
				out.push(parseInt(hex, 16));
				i += 2;
			} else {
				out.push(...utf8.encode(raw[i]));
			}
		}
		return new Uint8Array(out);
	}
	return null;
}

// el(name, attrs, ...children): an SVG element.
function el(name, attrs = {}, ...children) {
	const e = document.createElementNS(SVG, name);
	for (const [k, v] of Object.entries(attrs)) {
		e.setAttribute(k, String(v));
	}
	for (const c of children) {
		e.append(c);
	}
	return e;
}

// chart(title, words, svg): a figure with its title and its words, which name it; the drawing
// itself is hidden from the accessibility tree, and the table of steps holds its numbers.
function chart(title, words, svg) {
	const figure = document.createElement('figure');
	const caption = document.createElement('figcaption');
	const heading = document.createElement('strong');
	heading.textContent = title;
	const said = document.createElement('span');
	said.className = 'words';
	said.textContent = words;
	// Named by its title, described by its words.
	heading.id = `${svg.classList[1]}-title`;
	said.id = `${svg.classList[1]}-words`;
	figure.setAttribute('aria-labelledby', heading.id);
	figure.setAttribute('aria-describedby', said.id);
	caption.append(heading, ' ', said);
	svg.setAttribute('aria-hidden', 'true');
	figure.append(caption, svg);
	return figure;
}

// mark(shape, step, title): shape as the mark of step, carrying its numbers, whose title says
// them.
function mark(shape, step, title) {
	shape.classList.add('mark');
	for (const key of ['n', 'lo', 'hi', 'm1', 'm2', 'f1', 'f2', 'part', 'keptLo', 'keptHi']) {
		shape.dataset[key] = String(step[key]);
	}
	shape.append(el('title', {}, title));
	return shape;
}

const log10 = (n) => Math.log10(Number(n));
const W = 640;
const PAD = 64;
// The room above and below a chart of heights, for its words at the largest size they take.
const TOP = 24;
const BELOW = 48;

// widths(trace, bytes): the interval's width after each step, on a log scale, its words
// naming the output's size in bytes and the minimum.
function widths({ steps, result }, bytes) {
	const h = 200;
	const top = log10(RANGE[1] - RANGE[0]);
	const svg = el('svg', { viewBox: `0 0 ${W} ${TOP + h + BELOW}`, class: 'chart widths' });
	const x = (i) => PAD + ((W - 2 * PAD) * i) / steps.length;
	const y = (w) => TOP + h - (h * log10(w)) / top;
	svg.append(el('line', { x1: PAD, y1: y(1), x2: W - PAD, y2: y(1), class: 'axis' }));
	for (const p of [0, 2, 4, 6, 8]) {
		svg.append(el('text', { x: PAD - 6, y: y(10n ** BigInt(p)) + 4, class: 'tick end' },
			`1e${p}`));
	}
	for (const s of steps) {
		const w = s.keptHi - s.keptLo;
		svg.append(mark(el('circle', { cx: x(s.n), cy: y(w), r: 3 }), s,
			`step ${s.n}: [${s.keptLo}, ${s.keptHi}], ${w} wide`));
	}
	svg.append(el('text', { x: W / 2, y: TOP + h + 28, class: 'tick centred' }, 'step'));
	const last = steps[steps.length - 1];
	return chart('Interval width by step (log scale)',
		`${steps.length} steps, ${bytes} bytes: from ${RANGE[1] - RANGE[0]} wide to ` +
		`${last.keptHi - last.keptLo}, then ${last.keptHi - last.keptLo + 1n} points ` +
		`scanned for the minimum ${result}.`, svg);
}

// sides(trace): each step's interval, its probes and the part kept, in the interval's scale.
function sides({ steps }) {
	const row = 22;
	const svg = el('svg', { viewBox: `0 0 ${W} ${row * steps.length + 16}`,
		class: 'chart sides' });
	// Room at the right for the part's name, which ends at the edge, at any size of words.
	const left = PAD + 40;
	const right = W - 114;
	const counts = { left: 0, right: 0, middle: 0 };
	for (const s of steps) {
		const x = (v) => left + ((right - left) * Number(v - s.lo)) / Number(s.hi - s.lo);
		const y = 10 + row * (s.n - 1);
		const g = el('g', {});
		g.append(el('text', { x: left - 8, y: y + 14, class: 'tick end' }, String(s.n)));
		g.append(el('rect', { x: left, y: y + 4, width: right - left, height: 12,
			class: 'interval' }));
		g.append(el('rect', { x: x(s.keptLo), y: y + 4, width: x(s.keptHi) - x(s.keptLo),
			height: 12, class: `kept ${s.part}` }));
		for (const [name, m] of [['m1', s.m1], ['m2', s.m2]]) {
			g.append(el('line', { x1: x(m), y1: y + 1, x2: x(m), y2: y + 19,
				class: `probe ${name}` }));
		}
		g.append(el('text', { x: W - 6, y: y + 14, class: 'tick end' }, s.part));
		svg.append(mark(g, s, `step ${s.n}: [${s.lo}, ${s.hi}], probes ${s.m1} and ` +
			`${s.m2}, f = ${s.f1} and ${s.f2}: the ${s.part} part [${s.keptLo}, ` +
			`${s.keptHi}] kept`));
		counts[s.part]++;
	}
	return chart('Each step\'s interval, its probes m1 and m2, and the part kept',
		`${steps.length} steps: the left part kept ${counts.left} times, the right ` +
		`${counts.right}, the middle ${counts.middle}; ` +
		'each row is drawn to its own interval.', svg);
}

// values(trace): the values at the probes, above the minimum, on a log scale.
function values({ steps, result }) {
	const h = 200;
	const above = (f) => (f > result ? log10(f - result + 1n) : 0);
	const top = Math.max(1, ...steps.map((s) => Math.max(above(s.f1), above(s.f2))));
	const svg = el('svg', { viewBox: `0 0 ${W} ${TOP + h + BELOW}`, class: 'chart values' });
	const x = (i) => PAD + ((W - 2 * PAD) * i) / steps.length;
	const y = (f) => TOP + h - (h * above(f)) / top;
	svg.append(el('line', { x1: PAD, y1: y(result), x2: W - PAD, y2: y(result),
		class: 'minimum' }));
	svg.append(el('text', { x: W - PAD, y: y(result) + 28, class: 'tick end minimum' },
		`minimum ${result}`));
	// The value axis: the minimum, then powers of ten above it, as the title says.
	const every = Math.max(1, Math.ceil(top / 4));
	for (let p = 0; p <= top; p += every) {
		svg.append(el('text', { x: PAD - 6, y: TOP + h - (h * p) / top + 4,
			class: 'tick end' }, p === 0 ? 'min' : `1e${p}`));
	}
	for (const s of steps) {
		const g = el('g', {});
		g.append(el('circle', { cx: x(s.n) - 3, cy: y(s.f1), r: 3, class: 'f1' }));
		g.append(el('rect', { x: x(s.n) + 1, y: y(s.f2) - 3, width: 6, height: 6,
			class: 'f2' }));
		svg.append(mark(g, s, `step ${s.n}: f(${s.m1}) = ${s.f1}, f(${s.m2}) = ${s.f2}`));
	}
	const figure = chart('The function at the probes, above the minimum (log scale)',
		`${steps.length} steps; circles f(m1), squares f(m2); ` +
		`the minimum found is ${result}.`, svg);
	figure.dataset.minimum = String(result);
	return figure;
}

// table({ steps }): each step's numbers, for every reader, a row each.
function table({ steps }) {
	const details = document.createElement('details');
	const summary = document.createElement('summary');
	summary.textContent = `Each step in numbers (${steps.length} steps)`;
	const t = document.createElement('table');
	const head = t.createTHead().insertRow();
	for (const name of ['Step', 'Interval', 'm1', 'm2', 'f(m1)', 'f(m2)', 'Part kept']) {
		const th = document.createElement('th');
		th.scope = 'col';
		th.textContent = name;
		head.append(th);
	}
	const body = t.createTBody();
	for (const s of steps) {
		const row = body.insertRow();
		const cells = [s.n, `[${s.lo}, ${s.hi}]`, s.m1, s.m2, s.f1, s.f2,
			`${s.part}, [${s.keptLo}, ${s.keptHi}]`];
		for (const [i, v] of cells.entries()) {
			const cell = document.createElement(i === 0 ? 'th' : 'td');
			if (i === 0) {
				cell.scope = 'row';
			}
			cell.textContent = String(v);
			row.append(cell);
		}
	}
	details.append(summary, t);
	return details;
}

// clear(): nothing of an earlier run is left.
function clear() {
	for (const id of ['stdout', 'stderr', 'status']) {
		$(id).textContent = '';
	}
	$('charts').replaceChildren();
}

// say(outcome, line): the page's one line on the run, and what it ended by.
function say(outcome, line) {
	$('outcome').textContent = line;
	document.body.dataset.outcome = outcome;
}

// show(r): a run as it ended, what it wrote, and its charts where the output is a whole trace.
function show(r) {
	$('output').hidden = false;
	const out = text(r.stdout);
	$('stdout').textContent = out;
	$('stderr').textContent = text(r.stderr);
	$('status').textContent = r.ended === 'status' ? String(r.status) : 'none';
	const wrote = `${r.stdout.length + r.stderr.length} bytes written`;
	let trace = null;
	if (r.ended === 'status') {
		trace = r.status === 0 ? parse(out) :
			{ why: `the exit status is ${r.status}, not 0` };
		say('status', trace.steps ? `Exit status 0; minimum ${trace.result}.` :
			`Exit status ${r.status}.`);
	} else if (r.ended === 'trap') {
		trace = { why: 'the program trapped' };
		say('trap', `The program trapped, after ${wrote}: ${r.message}.`);
	} else if (r.ended === 'limit') {
		trace = { why: 'the run was stopped' };
		say('limit', `Stopped: the program wrote more than ${BYTES} bytes.`);
	} else {
		trace = { why: 'the program did not start' };
		say('start', `The program cannot start here: ${r.message}.`);
	}
	const charts = $('charts');
	if (trace.steps) {
		charts.append(widths(trace, out.length), sides(trace), values(trace), table(trace));
	} else {
		const p = document.createElement('p');
		p.textContent = `Nothing is drawn: ${trace.why}.`;
		charts.append(p);
	}
}

// The run under way: its worker and its timer, or null.
let current = null;
// A worker started ahead of the run that will take it, so that its script is loaded by then.
let spare = null;
const worker = () => {
	const w = spare || new Worker('worker.js', { type: 'module' });
	spare = new Worker('worker.js', { type: 'module' });
	return w;
};

// stop(outcome, line): the run under way ends here, if there is one, and says so.
function stop(outcome, line) {
	if (current === null) {
		return;
	}
	current.worker.terminate();
	clearTimeout(current.timer);
	current = null;
	$('stop').disabled = true;
	say(outcome, line);
	$('output').hidden = false;
	$('status').textContent = 'none';
	$('charts').replaceChildren();
	document.body.dataset.run = 'done';
	document.body.dataset.shownAt = String(performance.now());
}

// go(module, input): a run of module on the bytes input, in a worker of its own, in place of
// any run under way.
function go(module, input) {
	stop('stopped', 'Stopped: a new run began.');
	clear();
	say('running', `Running, for at most ${SECONDS} s and ${BYTES} bytes of output.`);
	document.body.dataset.run = 'running';
	$('stop').disabled = false;
	const run = { worker: worker() };
	run.timer = setTimeout(() => stop('time', `Stopped: the run took more than ${SECONDS} s.`),
		SECONDS * 1000);
	run.worker.onmessage = ({ data }) => {
		if (current !== run) {
			return;
		}
		clearTimeout(run.timer);
		run.worker.terminate();
		current = null;
		$('stop').disabled = true;
		show(data);
		document.body.dataset.run = 'done';
		document.body.dataset.shownAt = String(performance.now());
	};
	run.worker.onerror = (e) => {
		e.preventDefault();
		stop('start', `The run failed: ${e.message || 'its worker could not start'}.`);
	};
	current = run;
	run.worker.postMessage({ module, input, limit: BYTES });
}

async function main() {
	spare = new Worker('worker.js', { type: 'module' });
	let module;
	try {
		const response = await fetch('ternary-search.wasm');
		if (!response.ok) {
			throw new Error(`cannot load ternary-search.wasm: ${response.status} ` +
				`${response.statusText}`);
		}
		module = await WebAssembly.compile(await response.arrayBuffer());
		const missing = refused(module);
		if (missing.length > 0) {
			throw new Error('ternary-search.wasm imports what this page cannot give ' +
				`it: ${missing.join(', ')}`);
		}
	} catch (e) {
		$('failure').textContent = e.message;
		say('start', `The program cannot start here: ${e.message}`);
		document.body.dataset.run = 'refused';
		return;
	}
	$('failure').textContent = '';
	$('limits').textContent = `A run stops after ${SECONDS} s, or once it has written ` +
		`${BYTES} bytes (1 MiB), or when you stop it.`;
	const box = $('input');
	const submit = () => go(module, new TextEncoder().encode(box.value));
	$('form').addEventListener('submit', (e) => {
		e.preventDefault();
		submit();
	});
	// Enter in the box runs it; Shift+Enter begins a new line.
	box.addEventListener('keydown', (e) => {
		if (e.key === 'Enter' && !e.shiftKey && !e.isComposing) {
			e.preventDefault();
			submit();
		}
	});
	$('stop').addEventListener('click', () => stop('stopped', 'Stopped by you.'));
	for (let n = 0; n < 20; n++) {
		const b = document.createElement('button');
		b.type = 'button';
		b.textContent = String(n);
		b.addEventListener('click', () => {
			box.value = `${n}\n`;
			submit();
		});
		$('tests').append(b);
	}
	const given = queryInput(location.search);
	if (given !== null) {
		box.value = new TextDecoder().decode(given);
		go(module, given);
	} else {
		say('ready', 'Nothing has run yet: choose a test number, or type an input.');
		document.body.dataset.run = 'ready';
	}
}

main();
