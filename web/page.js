// page.js - runs ternary-search.wasm on a test number and draws the search from what it wrote
// SPDX-License-Identifier: ISC
import { load, run } from './wasi.js';

// The range the program searches, as its manual page gives it: the first step's interval.
const RANGE = [-100000000n, 100000000n];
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

// queryInput(search): the bytes of ?stdin=, percent-encoded bytes, or null when there is none.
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

// parse(out): the steps of a whole trace and its result, all as BigInt, each step with the
// interval it began from and the part it kept, or null for anything else: an empty output, a
// trace cut short, a stray byte, a step that does not narrow its interval to a part of it.
function parse(out) {
	const step = /^(-?\d+)\n(-?\d+) \n(-?\d+)\n(-?\d+) (-?\d+) (-?\d+)\n\n/;
	const steps = [];
	let [lo, hi] = RANGE;
	let rest = out;
	let m;
	while ((m = step.exec(rest)) !== null) {
		const [f1, f2, m1, m2, nlo, nhi] = m.slice(1).map(BigInt);
		const parts = { left: [lo, m2], right: [m1, hi], middle: [m1, m2] };
		const side = Object.keys(parts)
			.find((k) => parts[k][0] === nlo && parts[k][1] === nhi);
		if (!(lo < m1 && m1 < m2 && m2 < hi) || side === undefined) {
			return null;
		}
		steps.push({ f1, f2, m1, m2, from: [lo, hi], lo: nlo, hi: nhi, side });
		[lo, hi] = [nlo, nhi];
		rest = rest.slice(m[0].length);
	}
	if (!/^-?\d+$/.test(rest)) {
		return null;
	}
	return { steps, result: BigInt(rest) };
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

// chart(title, summary, svg): a figure with its title and its summary in words.
function chart(title, summary, svg) {
	const figure = document.createElement('figure');
	const caption = document.createElement('figcaption');
	const heading = document.createElement('strong');
	heading.textContent = title;
	const words = document.createElement('span');
	words.className = 'summary';
	words.textContent = summary;
	caption.append(heading, ' ', words);
	svg.setAttribute('role', 'img');
	svg.setAttribute('aria-label', `${title}: ${summary}`);
	figure.append(caption, svg);
	return figure;
}

// mark(shape, title): shape as one step's mark, whose title says its numbers.
function mark(shape, title) {
	shape.classList.add('mark');
	shape.append(el('title', {}, title));
	return shape;
}

const log10 = (n) => Math.log10(Number(n));
const W = 640;
const PAD = 48;

// widths(steps, bytes, result): the interval's width after each step, on a log scale, its
// words naming the output's size in bytes and the minimum, result.
function widths(steps, bytes, result) {
	const h = 200;
	const top = log10(RANGE[1] - RANGE[0]);
	const svg = el('svg', { viewBox: `0 0 ${W} ${h + 30}`, class: 'chart widths' });
	const x = (i) => PAD + ((W - 2 * PAD) * i) / Math.max(1, steps.length);
	const y = (w) => 10 + h - (h * log10(w)) / top;
	svg.append(el('line', { x1: PAD, y1: y(1), x2: W - PAD, y2: y(1), class: 'axis' }));
	for (const p of [0, 2, 4, 6, 8]) {
		svg.append(el('text', { x: PAD - 6, y: y(10n ** BigInt(p)) + 4, class: 'tick end' },
			`1e${p}`));
	}
	steps.forEach((s, i) => {
		const w = s.hi - s.lo;
		svg.append(mark(el('circle', { cx: x(i + 1), cy: y(w > 0n ? w : 1n), r: 3 }),
			`step ${i + 1}: [${s.lo}, ${s.hi}], ${w} wide`));
	});
	svg.append(el('text', { x: W / 2, y: h + 28, class: 'tick centred' }, 'step'));
	const last = steps.length ? steps[steps.length - 1] : { lo: RANGE[0], hi: RANGE[1] };
	return chart('Interval width by step (log scale)',
		`${steps.length} steps, ${bytes} bytes: from ${RANGE[1] - RANGE[0]} wide to ` +
		`${last.hi - last.lo}, then ${last.hi - last.lo + 1n} points scanned ` +
		'for the minimum ' +
		`${result}.`, svg);
}

// sides(steps): each step's interval, its probes and the part kept, in the interval's scale.
function sides(steps) {
	const row = 22;
	const svg = el('svg', { viewBox: `0 0 ${W} ${row * steps.length + 4}`,
		class: 'chart sides' });
	const left = PAD + 40;
	const right = W - 70;
	const counts = { left: 0, right: 0, middle: 0 };
	steps.forEach((s, i) => {
		const [lo, hi] = s.from;
		const x = (v) => left + ((right - left) * Number(v - lo)) / Number(hi - lo);
		const y = 2 + row * i;
		const g = el('g', {});
		g.append(el('text', { x: left - 8, y: y + 14, class: 'tick end' }, String(i + 1)));
		g.append(el('rect', { x: left, y: y + 4, width: right - left, height: 12,
			class: 'interval' }));
		g.append(el('rect', { x: x(s.lo), y: y + 4, width: x(s.hi) - x(s.lo), height: 12,
			class: `kept ${s.side}` }));
		for (const m of [s.m1, s.m2]) {
			g.append(el('line', { x1: x(m), y1: y + 1, x2: x(m), y2: y + 19,
				class: 'probe' }));
		}
		g.append(el('text', { x: right + 8, y: y + 14, class: 'tick' }, s.side));
		svg.append(mark(g, `step ${i + 1}: [${lo}, ${hi}], probes ${s.m1} and ${s.m2}, ` +
			`f = ${s.f1} and ${s.f2}: the ${s.side} part [${s.lo}, ${s.hi}] kept`));
		counts[s.side]++;
	});
	return chart('Each step\'s interval, its probes m1 and m2, and the part kept',
		`${steps.length} steps: the left part kept ${counts.left} times, the right ` +
		`${counts.right}, the middle ${counts.middle}; ` +
		'each row is drawn to its own interval.',
		svg);
}

// values(steps, result): the values at the probes, above the minimum, on a log scale.
function values(steps, result) {
	const h = 200;
	const above = (f) => (f > result ? log10(f - result + 1n) : 0);
	const top = Math.max(1, ...steps.map((s) => Math.max(above(s.f1), above(s.f2))));
	const svg = el('svg', { viewBox: `0 0 ${W} ${h + 30}`, class: 'chart values' });
	const x = (i) => PAD + ((W - 2 * PAD) * i) / Math.max(1, steps.length);
	const y = (f) => 10 + h - (h * above(f)) / top;
	const floor = el('line', { x1: PAD, y1: y(result), x2: W - PAD, y2: y(result),
		class: 'minimum' });
	svg.append(floor, el('text', { x: W - PAD, y: y(result) + 16, class: 'tick end minimum' },
		`minimum ${result}`));
	steps.forEach((s, i) => {
		const g = el('g', {});
		g.append(el('circle', { cx: x(i + 1) - 3, cy: y(s.f1), r: 3, class: 'f1' }));
		g.append(el('rect', { x: x(i + 1) + 1, y: y(s.f2) - 3, width: 6, height: 6,
			class: 'f2' }));
		svg.append(mark(g, `step ${i + 1}: f(${s.m1}) = ${s.f1}, f(${s.m2}) = ${s.f2}`));
	});
	const figure = chart('The function at the probes, above the minimum (log scale)',
		`${steps.length} steps; circles f(m1), squares f(m2); ` +
		`the minimum found is ${result}.`,
		svg);
	figure.dataset.minimum = String(result);
	return figure;
}

// show(out, err, status): the run as the program wrote it, and its charts where the output is
// a whole trace.
function show(out, err, status) {
	$('stdout').textContent = out;
	$('stderr').textContent = err;
	$('status').textContent = String(status);
	const charts = $('charts');
	charts.replaceChildren();
	const trace = status === 0 ? parse(out) : null;
	if (trace === null) {
		const p = document.createElement('p');
		p.textContent = 'Nothing is drawn: the output is not a whole trace.';
		charts.append(p);
	} else {
		charts.append(widths(trace.steps, out.length, trace.result),
			sides(trace.steps), values(trace.steps, trace.result));
	}
	document.body.dataset.run = 'done';
	document.body.dataset.shownAt = String(performance.now());
}

async function main() {
	$('failure').textContent = '';
	let module;
	try {
		module = await load('ternary-search.wasm');
	} catch (e) {
		$('failure').textContent = e.message;
		document.body.dataset.run = 'refused';
		return;
	}
	const go = async (input) => {
		document.body.dataset.run = 'running';
		const r = await run(module, input);
		show(text(r.stdout), text(r.stderr), r.status);
	};
	const box = $('input');
	$('form').addEventListener('submit', (e) => {
		e.preventDefault();
		go(new TextEncoder().encode(box.value));
	});
	for (let n = 0; n < 20; n++) {
		const b = document.createElement('button');
		b.type = 'button';
		b.textContent = String(n);
		b.addEventListener('click', () => {
			box.value = `${n}\n`;
			go(new TextEncoder().encode(box.value));
		});
		$('tests').append(b);
	}
	const given = queryInput(location.search);
	if (given !== null) {
		box.value = new TextDecoder().decode(given);
		await go(given);
	} else {
		document.body.dataset.run = 'ready';
	}
}

main();
