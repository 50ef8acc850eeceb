// steps.js - a trace read back here, apart from the page's model, for the page's tests
// SPDX-License-Identifier: ISC
'use strict';

// steps(out): the steps of a trace, each with the interval it began from and the part it
// kept, as strings of decimal digits would give them, and its result; or null where out is
// not blocks of four lines and a result.
function steps(out) {
	const blocks = out.split('\n\n');
	const result = blocks.pop();
	let [lo, hi] = [-100000000n, 100000000n];
	const all = [];
	for (const [i, block] of blocks.entries()) {
		const lines = block.split('\n');
		if (lines.length !== 4 || !lines[1].endsWith(' ') || !/^-?\d+$/.test(result)) {
			return null;
		}
		const [f1, f2, m1] = lines.slice(0, 3).map((s) => BigInt(s.trim()));
		const [m2, keptLo, keptHi] = lines[3].split(' ').map(BigInt);
		let part = 'middle';
		if (keptLo === lo && keptHi === m2) {
			part = 'left';
		} else if (keptLo === m1 && keptHi === hi) {
			part = 'right';
		}
		all.push({ n: i + 1, lo, hi, m1, m2, f1, f2, part, keptLo, keptHi });
		[lo, hi] = [keptLo, keptHi];
	}
	return { steps: all, result: BigInt(result) };
}

module.exports = { steps };
