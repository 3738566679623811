// SPDX-License-Identifier: MIT
// The web page in a real browser (Debian's chromium, driven by
// puppeteer-core, no browser of its own): served from a loopback server, its
// fields set as a person would, the table it shows must be the native
// program's output for the same call, byte for byte, and so must what
// Download saves, what Copy puts on the clipboard and the picture; a shared
// link reopens the same table.
//   SINETAB_WEB=build-ci/wasm/web SINETAB_NATIVE=build-ci/gcc/sinetab node --test tests/web
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import puppeteer from 'puppeteer-core';

const webDir = resolve(process.env.SINETAB_WEB ?? 'build-ci/wasm/web');
const native = resolve(process.env.SINETAB_NATIVE ?? 'build-ci/gcc/sinetab');
const chromium = process.env.SINETAB_CHROMIUM ?? '/usr/bin/chromium';

// The native program as a person calls it, by the name "sinetab".
function sinetab(args) {
  const r = spawnSync(native, args, { argv0: 'sinetab', maxBuffer: 1 << 24 });
  return { status: r.status, out: r.stdout, err: r.stderr.toString() };
}

// The program's reason for a refusal, as the page shows it: its lines
// without the program's name, the usage and the pointer to the help; for a
// call of numbers alone, which gets the usage alone, the same numbers read
// as written say why.
function reasonOf(args) {
  const r = sinetab(args);
  const plain = !args.some((a) => a.startsWith('-'));
  const err = plain && r.status !== 0 ? sinetab(['--', ...args]).err : r.err;
  return err.split('\n').filter((l) => l !== '' && !/^usage: |^ {7}|^Try '/.test(l))
    .map((l) => l.replace(/^sinetab: /, '')).join('\n');
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const zipped = new Map();
let server;
let origin;
let browser;
let downloads;

before(async () => {
  assert.ok(existsSync(join(webDir, 'sinetab.wasm')), `no page in ${webDir}`);
  server = createServer((request, response) => {
    const path = new URL(request.url, 'http://x').pathname;
    const file = join(webDir, path === '/' ? 'index.html' : path.slice(1));
    if (!file.startsWith(webDir) || !existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    // Compressed where the browser takes it, as any web server would.
    const headers = { 'Content-Type': TYPES[extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-cache' };
    if (/\bgzip\b/.test(request.headers['accept-encoding'] ?? '')) {
      if (!zipped.has(file)) zipped.set(file, gzipSync(readFileSync(file)));
      response.writeHead(200, { ...headers, 'Content-Encoding': 'gzip' }).end(zipped.get(file));
    } else {
      response.writeHead(200, headers).end(readFileSync(file));
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  origin = `http://127.0.0.1:${server.address().port}`;
  // No step has a time limit (0): on a slow or busy machine chromium may
  // take longer than any limit would allow, and a step that fails says so.
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-dev-shm-usage'],
    timeout: 0,
    protocolTimeout: 0,
  });
  downloads = mkdtempSync(join(tmpdir(), 'sinetab-downloads-'));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (downloads) rmSync(downloads, { recursive: true, force: true });
});

async function newPage() {
  const page = await browser.newPage();
  page.setDefaultTimeout(0);
  return page;
}

async function open(query = '') {
  const page = await newPage();
  page.on('pageerror', (e) => assert.fail(`the page failed: ${e.message}`));
  await page.goto(`${origin}/${query}`);
  await page.waitForSelector('body[data-ready="yes"]');
  await settled(page);
  return page;
}

// The page has shown the table of its fields: the worker has no call left.
async function settled(page) {
  await page.waitForFunction(() => document.body.dataset.busy === 'no');
}

// Sets fields as typing or ticking would, each one firing its events, and
// waits for the table they make.
async function setFields(page, values) {
  await page.evaluate((values) => {
    for (const [name, value] of Object.entries(values)) {
      const input = document.getElementById(name);
      if (input.type === 'checkbox') input.checked = value;
      else input.value = value;
      input.dispatchEvent(new Event('input', { bubbles: true }));
    }
  }, values);
  await settled(page);
}

async function shown(page) {
  return page.evaluate(() => ({
    table: document.getElementById('table').textContent,
    call: JSON.parse(document.getElementById('table').dataset.call),
    message: document.getElementById('message').textContent,
    search: location.search,
  }));
}

// What the program says each syntax takes, read from its own listing.
function listing() {
  const lines = sinetab(['--help=syntaxes']).out.toString().split('\n').map((l) => l.split('\t'));
  return {
    numbers: lines.filter((f) => f[0] === 'number').map((f) => f[1]),
    options: lines.filter((f) => f[0] === 'option').map((f) => ({ name: f[1], value: f[2], suffix: f[3] })),
    syntaxes: lines.filter((f) => f[0] === 'syntax')
      .map((f) => ({ name: f[1], suffix: f[2], kind: f[3], takes: f[5].split(' ') })),
  };
}

// Raw bytes as a person reads them: each line the offset of its first byte
// and up to 16 bytes, in hex.
function hexDump(bytes) {
  let dump = '';
  for (let at = 0; at < bytes.length; at += 16)
    dump += `${at.toString(16).padStart(8, '0')}  ${[...bytes.subarray(at, at + 16)]
      .map((b) => b.toString(16).padStart(2, '0')).join(' ')}\n`;
  return dump;
}

// The table shown must be the native program's, byte for byte (a raw
// image's bytes as their hex dump).
async function expectNative(page, args) {
  const s = await shown(page);
  assert.deepEqual(s.call, args);
  const r = sinetab(args);
  assert.equal(r.status, 0, r.err);
  const syntax = args.includes('--syntax') ? args[args.indexOf('--syntax') + 1] : 'default';
  const raw = listing().syntaxes.find((x) => x.name === syntax).kind === 'bytes';
  const want = raw && !args.includes('--plot') ? Buffer.from(hexDump(r.out), 'latin1') : r.out;
  assert.ok(Buffer.from(s.table, 'latin1').equals(want), `the table of ${args.join(' ')}`);
  assert.equal(s.message, '');
}

test('the fields make the native table, for every syntax and form', async () => {
  const page = await open();
  await expectNative(page, ['56', '256', '0']);
  const help = sinetab(['--help']).out.toString();
  const syntaxes = [...help.split('Syntaxes:\n')[1].matchAll(/^ {2}(\S+)/gm)].map((m) => m[1]);
  assert.ok(syntaxes.length >= 10);
  // The memory images take no label, no per-line and (some) no comment.
  const images = (help.match(/^Memory images \(the syntaxes ([^)]*)\)/m)?.[1] ?? '').split(/, | and /);
  assert.ok(images.includes('binary'));
  for (const syntax of syntaxes) {
    const bytes = syntax === 'default' ? [] : ['--syntax', syntax];
    await setFields(page, { maxsine: '100', count: '32', offset: '-20', syntax, words: false });
    await expectNative(page, [...bytes, '100', '32', '-20']);
    if (images.includes(syntax)) {
      await setFields(page, { maxsine: '20000', count: '100', offset: '0', words: true, start: '7', entries: '90' });
      await expectNative(page, [...bytes, '--words', '--start', '7', '--entries', '90', '20000', '100', '0']);
      await setFields(page, { start: '', entries: '' });
      continue;
    }
    await setFields(page, {
      maxsine: '20000', count: '100', offset: '0', words: true, label: 'wave',
      'per-line': '5', start: '7', entries: '90', comment: true,
    });
    await expectNative(page, [...bytes, '--label', 'wave', '--words', '--per-line', '5',
      '--start', '7', '--entries', '90', '--comment', '20000', '100', '0']);
    await setFields(page, { label: '', 'per-line': '', start: '', entries: '', comment: false });
  }
  await page.close();
});

test('the largest table is the native one', async () => {
  const page = await open();
  await setFields(page, { maxsine: '127', count: '32767', offset: '128', syntax: 'ca65' });
  await expectNative(page, ['--syntax', 'ca65', '127', '32767', '128']);
  await setFields(page, { words: true, maxsine: '32767', offset: '-32768', syntax: 'default' });
  await expectNative(page, ['--words', '32767', '32767', '-32768']);
  await page.close();
});

test('--bits, --two-pi and --half-step make the native table and picture', async () => {
  const page = await open();
  // A 24-bit table on the true turn, for an assembler, in decimal and in hex.
  await setFields(page, {
    maxsine: '8388607', count: '64', offset: '0', syntax: 'ca65', bits: '24', 'two-pi': true,
  });
  await expectNative(page, ['--syntax', 'ca65', '--bits', '24', '--two-pi', '8388607', '64', '0']);
  await setFields(page, { hex: true });
  await expectNative(page, ['--syntax', 'ca65', '--bits', '24', '--two-pi', '--hex', '8388607', '64', '0']);
  // Its picture is the program's too.
  const svg = await page.$eval('#plot', async (img) => (await fetch(img.src)).text());
  assert.ok(Buffer.from(svg, 'latin1').equals(
    sinetab(['--plot', '--syntax', 'ca65', '--bits', '24', '--two-pi', '--hex', '8388607', '64', '0']).out));
  // A 32-bit C table whose lowest value is written (-2147483647 - 1).
  await setFields(page, { hex: false, syntax: 'c', bits: '32', maxsine: '2147483647', count: '1024', offset: '-1' });
  await expectNative(page, ['--syntax', 'c', '--bits', '32', '--two-pi', '2147483647', '1024', '-1']);
  // The quarter-wave ROM of a DDS, half a step on, as $readmemh, MIF and raw bytes.
  await setFields(page, {
    'half-step': true, entries: '1024', maxsine: '2047', count: '4096', offset: '2048', bits: '12',
  });
  for (const syntax of ['mem', 'mif', 'coe']) {
    await setFields(page, { syntax });
    await expectNative(page, ['--syntax', syntax, '--bits', '12', '--two-pi', '--half-step', '--entries', '1024',
      '2047', '4096', '2048']);
  }
  await setFields(page, { syntax: 'binary', 'big-endian': true });
  await expectNative(page, ['--syntax', 'binary', '--bits', '12', '--two-pi', '--half-step', '--entries', '1024',
    '--big-endian', '2047', '4096', '2048']);
  // A MIF past 65536 entries, whose addresses take five digits.
  await setFields(page, { 'big-endian': false, syntax: 'mif', entries: '', 'two-pi': false, 'half-step': false,
    bits: '20', maxsine: '524287', count: '70000', offset: '0' });
  await expectNative(page, ['--syntax', 'mif', '--bits', '20', '524287', '70000', '0']);
  // The link holds the new fields and reopens the same table.
  await setFields(page, { syntax: 'gas', bits: '32', 'two-pi': true, count: '256', maxsine: '2147483647' });
  const s = await shown(page);
  for (const name of ['bits=32', 'two-pi=1', 'syntax=gas'])
    assert.ok(s.search.includes(name), `${name} in ${s.search}`);
  const again = await open(s.search);
  assert.deepEqual((await shown(again)).call, s.call);
  await expectNative(again, ['--syntax', 'gas', '--bits', '32', '--two-pi', '2147483647', '256', '0']);
  await again.close();
  // A width no directive of the syntax has is refused with the program's message.
  await setFields(page, { syntax: 'z80', bits: '24' });
  const refused = await shown(page);
  const r = sinetab(refused.call);
  assert.deepEqual(refused.call, ['--syntax', 'z80', '--bits', '24', '--two-pi', '2147483647', '256', '0']);
  assert.equal(r.status, 1);
  assert.equal(refused.message, reasonOf(refused.call));
  assert.equal(refused.table, '');
  await page.close();
});

test('a refusal shows the program\'s reason, at the field it names', async () => {
  const page = await open();
  for (const [values, args] of [
    [{ count: '0' }, ['56', '0', '0']],
    [{ count: '64', syntax: 'ca65', maxsine: '300' }, ['--syntax', 'ca65', '300', '64', '0']],
    [{ maxsine: '56', syntax: 'z80', label: 'ld' }, ['--syntax', 'z80', '--label', 'ld', '56', '64', '0']],
    [{ label: '', syntax: 'default', 'per-line': '99' }, ['--per-line', '99', '56', '64', '0']],
  ]) {
    await setFields(page, values);
    const s = await shown(page);
    assert.deepEqual(s.call, args);
    const r = sinetab(args);
    assert.equal(r.status, 1);
    const reason = reasonOf(args);
    assert.ok(reason.length > 0 && !reason.includes('usage'), reason);
    assert.equal(s.message, reason);
    assert.equal(s.table, '');
  }
  // Each reason stands beside the field it is about, which is marked.
  for (const [values, field] of [
    [{ syntax: 'default', label: '', 'per-line': '99' }, 'per-line'],
    [{ 'per-line': '', count: 'x' }, 'count'],
    [{ count: '64', syntax: 'z80', label: 'ld' }, 'label'],
    [{ label: '', syntax: 'ihex', origin: '0x1_0000' }, 'origin'],
  ]) {
    await setFields(page, values);
    const at = await page.evaluate(() => {
      const m = document.getElementById('message');
      return { box: m.closest('.field')?.dataset.option ?? null, text: m.textContent,
        invalid: [...document.querySelectorAll('[aria-invalid=true]')].map((e) => e.id) };
    });
    assert.equal(at.box, field, at.text);
    assert.deepEqual(at.invalid, [field]);
  }
  await page.close();
});

test('a shared link reopens the same table', async () => {
  const query = '?maxsine=127&count=64&offset=128&syntax=ca65&per-line=16';
  const page = await open(query);
  await expectNative(page, ['--syntax', 'ca65', '--per-line', '16', '127', '64', '128']);
  // Fields changed on the page are in its address and its link, which opens them again.
  await setFields(page, { words: true, label: 'wave' });
  const s = await shown(page);
  const href = await page.$eval('#link', (a) => a.href);
  assert.equal(new URL(href).search, s.search);
  for (const name of ['maxsine=127', 'count=64', 'offset=128', 'syntax=ca65', 'per-line=16',
    'words=1', 'label=wave'])
    assert.ok(s.search.includes(name), `${name} in ${s.search}`);
  const again = await newPage();
  await again.goto(`${origin}/`);
  await again.waitForSelector('body[data-ready="yes"]');
  await Promise.all([again.waitForNavigation(), again.goto(href)]);
  await again.waitForSelector('body[data-ready="yes"]');
  await settled(again);
  const t = await shown(again);
  assert.deepEqual(t.call, s.call);
  assert.equal(t.table, s.table);
  await again.close();
  await page.close();
});

// Clicks Download and waits until chromium says the file is whole (or that
// the download failed), however long that takes.
async function download(page, session) {
  let progress;
  const ended = new Promise((done, failed) => {
    progress = (e) => {
      if (e.state === 'completed') done();
      if (e.state === 'canceled') failed(new Error('the download was canceled'));
    };
    session.on('Browser.downloadProgress', progress);
  });
  await page.click('#download');
  await ended.finally(() => session.off('Browser.downloadProgress', progress));
}

test('Download saves the table, named for the syntax', async () => {
  const page = await open('?maxsine=127&count=64&offset=128&syntax=ca65');
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior',
    { behavior: 'allow', downloadPath: downloads, eventsEnabled: true });
  await download(page, session);
  const file = join(downloads, 'sine.s');
  assert.ok(existsSync(file), `no sine.s in ${readdirSync(downloads)}`);
  assert.ok(readFileSync(file).equals(sinetab(['--syntax', 'ca65', '127', '64', '128']).out));
  // A raw image is saved as its bytes, every one of the 256 values included.
  await setFields(page, { maxsine: '127', count: '256', offset: '128', syntax: 'binary' });
  const image = join(downloads, 'sine.bin');
  await download(page, session);
  assert.ok(readFileSync(image).equals(sinetab(['--syntax', 'binary', '127', '256', '128']).out));
  // A C header is a .h, its table a .c.
  await setFields(page, { syntax: 'c', label: 'wave', header: true });
  await download(page, session);
  assert.ok(readFileSync(join(downloads, 'wave.h')).equals(
    sinetab(['--syntax', 'c', '--label', 'wave', '--header', '127', '256', '128']).out));
  await setFields(page, { header: false });
  await download(page, session);
  assert.ok(readFileSync(join(downloads, 'wave.c')).equals(
    sinetab(['--syntax', 'c', '--label', 'wave', '127', '256', '128']).out));
  await page.close();
});

test('Copy puts the table on the clipboard', async () => {
  const context = browser.defaultBrowserContext();
  await context.overridePermissions(origin, ['clipboard-read', 'clipboard-write',
    'clipboard-sanitized-write']);
  const page = await open('?maxsine=100&count=40&syntax=nasm');
  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  const copied = await page.evaluate(() => navigator.clipboard.readText());
  assert.ok(Buffer.from(copied, 'latin1').equals(
    sinetab(['--syntax', 'nasm', '100', '40', '0']).out));
  // The clipboard holds text: bytes a text cannot carry are not offered to
  // it, while an image of printable bytes alone still copies as it is.
  // A raw image is shown and copied as a hex dump: each line the offset of
  // its first byte and 16 bytes, as a person reads bytes.
  await setFields(page, { maxsine: '127', count: '40', offset: '128', syntax: 'binary' });
  const dump = hexDump(sinetab(['--syntax', 'binary', '127', '40', '128']).out);
  assert.equal((await shown(page)).table, dump);
  await page.click('#copy');
  await page.waitForFunction(() => document.getElementById('status').textContent !== '');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), dump);
  await page.close();
});

test('the picture is the program\'s, and the page is not blank', async () => {
  const page = await open('?maxsine=100&count=64&syntax=ca65&per-line=16');
  const svg = await page.$eval('#plot', async (img) => (await fetch(img.src)).text());
  assert.ok(Buffer.from(svg, 'latin1').equals(
    sinetab(['--plot', '--syntax', 'ca65', '100', '64', '0']).out));
  await page.setViewport({ width: 1000, height: 1400 });
  const png = await page.screenshot({ encoding: 'base64', fullPage: true });
  // Counted in the page: the screenshot drawn on a canvas.
  const colours = await page.evaluate(async (png) => {
    const image = new Image();
    image.src = `data:image/png;base64,${png}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const data = context.getImageData(0, 0, image.width, image.height).data;
    const seen = new Set();
    let inked = 0;
    for (let k = 0; k < data.length; k += 4) {
      seen.add((data[k] << 16) | (data[k + 1] << 8) | data[k + 2]);
      if (data[k] + data[k + 1] + data[k + 2] < 600) ++inked;
    }
    return { distinct: seen.size, inked, pixels: data.length / 4 };
  }, png);
  assert.ok(colours.distinct > 20, `only ${colours.distinct} colours`);
  assert.ok(colours.inked > colours.pixels / 200, `only ${colours.inked} pixels inked`);
  // The picture itself is drawn: its blue steps and red marks are there.
  const drawn = await page.evaluate(async () => {
    const img = document.getElementById('plot');
    const canvas = document.createElement('canvas');
    canvas.width = img.naturalWidth;
    canvas.height = img.naturalHeight;
    const context = canvas.getContext('2d');
    context.drawImage(img, 0, 0);
    const data = context.getImageData(0, 0, canvas.width, canvas.height).data;
    let blue = 0;
    let red = 0;
    for (let k = 0; k < data.length; k += 4) {
      if (data[k + 2] > 150 && data[k] < 80) ++blue;
      if (data[k] > 180 && data[k + 1] < 80 && data[k + 2] < 80) ++red;
    }
    return { blue, red };
  });
  assert.ok(drawn.blue > 100 && drawn.red > 100, JSON.stringify(drawn));
  await page.close();
});
