// The browser test's deadlines are stretched by the same time factor as the
// end-to-end tests': read from $VELMOR_TEST_TIME_FACTOR, 1 when it is unset
// or no positive number.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { test } from 'node:test';

function scaledWith(value) {
  const env = { ...process.env };
  delete env.VELMOR_TEST_TIME_FACTOR;
  if (value !== undefined) env.VELMOR_TEST_TIME_FACTOR = value;
  const out = execFileSync(process.execPath, ['--input-type=module', '-e',
    "import { scaled } from './tests/web/harness.mjs'; console.log(scaled(5000));"],
  { env, cwd: new URL('../..', import.meta.url).pathname });
  return Number(out.toString());
}

test('deadlines follow the time factor', () => {
  const cases = [[undefined, 5000], ['1', 5000], ['3', 15000], ['2.5', 12500],
    ['0', 5000], ['-2', 5000], ['slow', 5000], ['', 5000], ['1000', 5000]];
  for (const [value, want] of cases) assert.equal(scaledWith(value), want, `factor ${value}`);
});
