// trace.mjs - the search as the program's output tells it: a whole trace read, or why it is none
// SPDX-License-Identifier: ISC
// The page draws from this alone, and node's tests import it.  Every number is a BigInt.

// The range the program searches, as its manual page gives it: the first step's interval.
export const RANGE = [-100000000n, 100000000n];

// A number as "%lld" writes it: no plus, no leading zero, no "-0".
const NUMBER = '(-?(?:0|[1-9][0-9]*))';
const STEP = new RegExp(
	`^${NUMBER}\\n${NUMBER} \\n${NUMBER}\\n${NUMBER} ${NUMBER} ${NUMBER}\\n\\n`);
const RESULT = new RegExp(`^${NUMBER}$`);

const number = (s) => (s === '-0' ? null : BigInt(s));

// The part of [lo, hi] that the values f1 at m1 and f2 at m2 keep: the left one, up to m2,
// where f1 is the smaller; the right one, from m1, where f2 is; the middle, m1 to m2, where
// they are equal, since the function is convex.
export function kept(lo, hi, m1, m2, f1, f2) {
	if (f1 < f2) {
		return { part: 'left', lo, hi: m2 };
	}
	if (f2 < f1) {
		return { part: 'right', lo: m1, hi };
	}
	return { part: 'middle', lo: m1, hi: m2 };
}

// Where the byte at `at` of text stands, for a reason: its line.
const line = (text, at) => text.slice(0, at).split('\n').length;

// parse(text): { steps, result } where text is a whole trace the program could write, else
// { why }.  Each step is { n, lo, hi, m1, m2, f1, f2, part, keptLo, keptHi }: the interval it
// began from, its probes and their values, and the part it kept.  A whole trace narrows the
// range a step at a time, each step's probes at a third and two thirds of its interval and
// the part it keeps the one its values choose, until the interval is at most 3 wide; then
// comes the minimum, with no newline after it.
export function parse(text) {
	const steps = [];
	let [lo, hi] = RANGE;
	let at = 0;
	for (;;) {
		const m = STEP.exec(text.slice(at));
		if (m === null) {
			break;
		}
		const n = steps.length + 1;
		const [f1, f2, m1, m2, keptLo, keptHi] = m.slice(1).map(number);
		if ([f1, f2, m1, m2, keptLo, keptHi].includes(null)) {
			return { why: `step ${n} (line ${line(text, at)}) writes -0, ` +
				'which %lld never does' };
		}
		if (hi - lo <= 3n) {
			return { why: `step ${n} comes after the interval [${lo}, ${hi}], ` +
				'which is at most 3 wide and ends the search' };
		}
		const [third, twoThirds] = [lo + (hi - lo) / 3n, lo + (2n * (hi - lo)) / 3n];
		if (m1 !== third || m2 !== twoThirds) {
			return { why: `step ${n}'s probes ${m1} and ${m2} are not at a third and ` +
				`two thirds of [${lo}, ${hi}], ${third} and ${twoThirds}` };
		}
		const k = kept(lo, hi, m1, m2, f1, f2);
		if (keptLo !== k.lo || keptHi !== k.hi) {
			return { why: `step ${n} keeps [${keptLo}, ${keptHi}], but its values ` +
				`${f1} and ${f2} choose the ${k.part} part, [${k.lo}, ${k.hi}]` };
		}
		steps.push({ n, lo, hi, m1, m2, f1, f2, part: k.part, keptLo, keptHi });
		[lo, hi] = [keptLo, keptHi];
		at += m[0].length;
	}
	if (hi - lo > 3n) {
		return { why: `after ${steps.length} steps, at line ${line(text, at)}, ` +
			`the output is no step, yet the interval [${lo}, ${hi}] is ${hi - lo} ` +
			'wide, more than 3' };
	}
	const rest = text.slice(at);
	const m = RESULT.exec(rest);
	if (m === null || number(m[1]) === null) {
		return { why: `after the last step, at line ${line(text, at)}, comes ` +
			`${JSON.stringify(rest.slice(0, 40))}, not the minimum alone` };
	}
	return { steps, result: number(m[1]) };
}
