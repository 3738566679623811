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
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { extname, join, resolve } from 'node:path';
import { after, before, test } from 'node:test';
import lighthouse from 'lighthouse';
import desktopConfig from 'lighthouse/core/config/desktop-config.js';
import puppeteer from 'puppeteer-core';

const webDir = resolve(process.env.SINETAB_WEB ?? 'build-ci/wasm/web');
const native = resolve(process.env.SINETAB_NATIVE ?? 'build-ci/gcc/sinetab');
const chromium = process.env.SINETAB_CHROMIUM ?? '/usr/bin/chromium';
// The screens the page is laid out for: a laptop's and a phone's.
const DESK = { width: 1366, height: 900 };
const PHONE = { width: 390, height: 844, isMobile: true, hasTouch: true };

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

async function open(query = '', view = null) {
  const page = await newPage();
  if (view) await page.setViewport(view);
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
    // Every field the syntax takes, in the order the page writes them.
    const takes = listing().syntaxes.find((x) => x.name === syntax).takes;
    const words = takes.includes('words');
    const fields = { maxsine: words ? '20000' : '100', count: '100', offset: '0', start: '7', entries: '90' };
    const args = [...bytes];
    const add = (name, value, arg) => {
      if (!takes.includes(name)) return;
      fields[name] = value;
      args.push(...arg);
    };
    add('label', 'wave', ['--label', 'wave']);
    add('words', true, ['--words']);
    add('per-line', '5', ['--per-line', '5']);
    args.push('--start', '7', '--entries', '90');
    add('comment', true, ['--comment']);
    await setFields(page, fields);
    await expectNative(page, [...args, fields.maxsine, '100', '0']);
    const cleared = { start: '', entries: '' };
    for (const [name, value] of [['label', ''], ['per-line', ''], ['comment', false], ['words', false]])
      if (takes.includes(name)) cleared[name] = value;
    await setFields(page, cleared);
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

// Values each option is accepted with, and what it needs beside it.
const ACCEPTED = {
  syntax: [], label: ['--label', 'wave'], words: ['--words'], bits: ['--bits', '8'],
  'two-pi': ['--two-pi'], 'half-step': ['--half-step'], hex: ['--hex'], 'per-line': ['--per-line', '4'],
  start: ['--start', '1'], entries: ['--entries', '10'], comment: ['--comment'], output: ['--output', '-'],
  header: ['--header'], include: ['--include', 'sine.h'], plot: ['--plot'], origin: ['--origin', '0x100'],
  'big-endian': ['--words', '--big-endian'], size: ['--size', '4096'], fill: ['--size', '4096', '--fill', '0'],
};

test('the page shows the options each syntax takes, as the program lists and accepts them', async () => {
  const page = await open();
  const { numbers, options, syntaxes } = listing();
  assert.ok(syntaxes.length >= 10 && options.length >= 15);
  const own = ['output', 'plot'];
  for (const s of syntaxes) {
    await setFields(page, { syntax: s.name });
    const visible = await page.evaluate(() => [...document.querySelectorAll('#fields input, #fields select')]
      .filter((e) => e.closest('.field').hidden === false).map((e) => e.id));
    assert.deepEqual(visible.sort(), [...numbers, ...s.takes.filter((o) => !own.includes(o))].sort(), s.name);
    for (const o of options) {
      const r = sinetab(['--syntax', s.name, ...ACCEPTED[o.name], '100', '256', '0']);
      const takes = s.takes.includes(o.name);
      assert.equal(r.status, takes ? 0 : 1, `--${o.name} with ${s.name}: ${r.err}`);
      if (!takes) assert.match(r.err, /^sinetab: /);
    }
  }
  // Each syntax's file suffix is the program's, and --help lists the same.
  const help = sinetab(['--help']).out.toString();
  for (const s of syntaxes) assert.match(help, new RegExp(`^  ${s.name} +\\${s.suffix} `, 'm'));
  await page.close();
});

// Where an element lies in the page's own layout, and how wide the page is.
async function layout(page) {
  return page.evaluate(() => {
    const box = (id) => {
      const r = document.getElementById(id).getBoundingClientRect();
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom, width: r.width, height: r.height };
    };
    return { table: box('table'), plot: box('plot'), fields: box('fields'), message: box('message'),
      pageWidth: document.documentElement.scrollWidth, width: innerWidth, height: innerHeight,
      tableScrolls: document.getElementById('table').scrollWidth > document.getElementById('table').clientWidth };
  });
}


test('on a desktop the fields stand beside the table and picture, both in the first screen', async () => {
  const page = await open('', DESK);
  await setFields(page, { count: '256' });
  const l = await layout(page);
  assert.ok(l.fields.right <= l.plot.left && l.fields.right <= l.table.left, JSON.stringify(l));
  assert.ok(l.plot.bottom <= l.height, `the picture ends at ${l.plot.bottom}`);
  assert.ok(l.table.top < l.height - 96 && l.table.bottom <= l.height, `the table at ${l.table.top}..${l.table.bottom}`);
  assert.ok(Math.abs(l.plot.width / l.plot.height - 640 / 400) < 0.01);
  await page.close();
});

test('on a phone one column fits the width, and the picture keeps its proportion', async () => {
  const page = await open('', PHONE);
  // A long line scrolls inside the table, not the page.
  await setFields(page, { words: true, 'per-line': '64', maxsine: '30000', count: '512' });
  const l = await layout(page);
  assert.equal(l.pageWidth, l.width);
  assert.ok(l.tableScrolls);
  for (const part of [l.table, l.plot, l.fields]) assert.ok(part.left >= 0 && part.right <= l.width, JSON.stringify(part));
  assert.ok(Math.abs(l.plot.width / l.plot.height - 640 / 400) < 0.01, JSON.stringify(l.plot));
  assert.ok(l.plot.width >= l.width - 40);
  // A refusal typed into a field is in view beside it.
  await page.focus('#per-line');
  await page.keyboard.press('End');
  await page.keyboard.type('9');
  await settled(page);
  const m = await layout(page);
  const field = await page.evaluate(() => document.getElementById('message').closest('.field')?.dataset.option);
  assert.equal(field, 'per-line');
  assert.ok(m.message.top >= 0 && m.message.bottom <= m.height && m.message.height > 0, JSON.stringify(m.message));
  assert.equal((await shown(page)).message, reasonOf(['--words', '--per-line', '649', '30000', '512', '0']));
  await page.close();
});

test('a table of a million entries is made off the page\'s thread: typing goes on meanwhile', async (t) => {
  const page = await open('?syntax=gas&words=1&maxsine=32767&count=1048576');
  const seen = await page.evaluate(async () => {
    const label = document.getElementById('label');
    const lags = [];
    let ticks = 0;
    label.value = 'w';
    label.dispatchEvent(new Event('input', { bubbles: true }));
    // While the worker makes the table, the page's own timers and input
    // handlers run: each keystroke's handler returns at once.
    while (document.body.dataset.busy === 'yes' && ticks < 200) {
      await new Promise((done) => setTimeout(done, 0));
      ++ticks;
      if (lags.length < 5) {
        const before = performance.now();
        label.value += 'a';
        label.dispatchEvent(new Event('input', { bubbles: true }));
        lags.push(performance.now() - before);
      }
    }
    while (document.body.dataset.busy === 'yes') await new Promise((done) => setTimeout(done, 20));
    return { lags, ticks, ms: Number(document.getElementById('table').dataset.ms),
      call: JSON.parse(document.getElementById('table').dataset.call) };
  });
  t.diagnostic(`worker ${seen.ms} ms for the last call; ${seen.ticks} timer turns meanwhile; handlers ${seen.lags.map((x) => x.toFixed(2)).join(', ')} ms`);
  assert.ok(seen.ticks >= 2 && seen.lags.length >= 2, JSON.stringify(seen));
  // The last table is that of the last keystroke, and it is the program's.
  assert.deepEqual(seen.call, ['--syntax', 'gas', '--label', `w${'a'.repeat(seen.lags.length)}`, '--words', '32767', '1048576', '0']);
  const whole = await page.evaluate(() => document.getElementById('table').dataset.whole);
  assert.equal(whole, 'false');
  const r = sinetab(seen.call);
  const head = (await shown(page)).table;
  assert.ok(head.length > 1000 && r.out.subarray(0, head.length).equals(Buffer.from(head, 'latin1')));
  await page.close();
});

const PRESETS = 5;

test('each preset is a link that opens the native table', async () => {
  const page = await open();
  const links = await page.$$eval('#presets a', (as) => as.map((a) => ({ href: a.href, text: a.textContent })));
  assert.equal(links.length, PRESETS);
  for (const { href, text } of links) {
    const p = await open(new URL(href).search);
    const s = await shown(p);
    assert.equal(new URL(href).search, s.search, text);
    await expectNative(p, s.call);
    await p.close();
  }
  await page.close();
});

test('once loaded, the page works offline', async () => {
  const page = await open('?syntax=ca65&maxsine=100&count=64');
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller)
      await new Promise((done) => navigator.serviceWorker.addEventListener('controllerchange', done, { once: true }));
  });
  await page.setOfflineMode(true);
  await page.goto(`${origin}/?syntax=nasm&maxsine=90&count=32`);
  await page.waitForSelector('body[data-ready="yes"]');
  await settled(page);
  await expectNative(page, ['--syntax', 'nasm', '90', '32', '0']);
  await page.setOfflineMode(false);
  await page.close();
});

test('every control is reached by the keyboard, and focus is visible', async () => {
  const page = await open('?syntax=c');
  const controls = await page.evaluate(() => [...document.querySelectorAll('a[href], button, input, select, [tabindex="0"]')]
    .filter((e) => e.offsetParent !== null && !e.disabled).map((e) => e.id || e.textContent));
  const reached = [];
  for (let k = 0; k < controls.length + 2; ++k) {
    await page.keyboard.press('Tab');
    const f = await page.evaluate(() => {
      const e = document.activeElement;
      const style = getComputedStyle(e);
      return { name: e.id || e.textContent, outline: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 2 };
    });
    if (f.name && controls.includes(f.name) && !reached.includes(f.name)) {
      reached.push(f.name);
      assert.ok(f.outline, `no visible focus on ${f.name}`);
    }
  }
  assert.deepEqual([...reached].sort(), [...controls].sort());
  // The keyboard alone changes a field and gets the table.
  await page.focus('#words');
  await page.keyboard.press('Space');
  await settled(page);
  await expectNative(page, ['--syntax', 'c', '--words', '56', '256', '0']);
  await page.close();
});

test('axe finds no WCAG 2.1 A or AA violation, on a desktop and on a phone', async () => {
  const axe = readFileSync(join(import.meta.dirname, 'node_modules/axe-core/axe.min.js'), 'utf8');
  for (const [view, query] of [[DESK, ''], [PHONE, '?syntax=z80&label=ld'], [DESK, '?syntax=binary&size=8192']]) {
    const page = await open(query, view);
    await page.evaluate(axe);
    const result = await page.evaluate(() => axe.run(document,
      { runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] } }));
    assert.deepEqual(result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target).join(' ')}`), [], query);
    assert.ok(result.passes.length > 10);
    await page.close();
  }
});

// Lighthouse's audits of the page, as a phone and as a desktop: its
// accessibility and best practices are whole. Its performance score is
// timed on this machine, so it is shown, not held to a bound.
test('Lighthouse finds the page accessible and of best practice', async (t) => {
  const port = Number(new URL(browser.wsEndpoint()).port);
  for (const [form, config] of [['mobile', undefined], ['desktop', desktopConfig]]) {
    const { lhr } = await lighthouse(`${origin}/`, { port, output: 'json', logLevel: 'error',
      onlyCategories: ['performance', 'accessibility', 'best-practices'] }, config);
    const score = (c) => lhr.categories[c].score;
    const failed = (c) => lhr.categories[c].auditRefs.map((r) => lhr.audits[r.id])
      .filter((a) => a.score !== null && a.score < 1 && a.scoreDisplayMode !== 'informative')
      .map((a) => `${a.id} ${a.score}`);
    t.diagnostic(`${form}: performance ${score('performance')} (LCP ${Math.round(lhr.audits['largest-contentful-paint'].numericValue)} ms, ` +
      `TBT ${Math.round(lhr.audits['total-blocking-time'].numericValue)} ms, CLS ${lhr.audits['cumulative-layout-shift'].numericValue.toFixed(3)}), ` +
      `accessibility ${score('accessibility')}, best practices ${score('best-practices')}`);
    assert.equal(score('accessibility'), 1, failed('accessibility').join(', '));
    assert.equal(score('best-practices'), 1, failed('best-practices').join(', '));
  }
});

// The screenshots the README shows (docs/web-desk.png, docs/web-phone.png) are what the page draws now: the same
// size, and alike to the eye (a hash of each shrunk to 32 by 32 grey
// pixels, each bit whether a pixel is lighter than their mean, differs in
// few bits), so that a font's hinting on another machine changes nothing.
//   SINETAB_WEB_SHOTS=write node --test tests/web   draws them anew
const SHOTS = [['web-desk.png', DESK], ['web-phone.png', PHONE]];
const SHOT_QUERY = '?syntax=ca65&maxsine=127&count=256&offset=128';

test('the screenshots in docs are what the page draws', async () => {
  const docs = resolve(import.meta.dirname, '../../docs');
  for (const [name, view] of SHOTS) {
    const page = await open(SHOT_QUERY, { ...view, deviceScaleFactor: 1 });
    await page.evaluate(() => document.getElementById('plot').decode());
    // A phone shows the fields first: its shot is of the table and picture below them.
    if (view.isMobile) await page.evaluate(() => document.getElementById('output').scrollIntoView({ block: 'start' }));
    const png = Buffer.from(await page.screenshot({ type: 'png' }));
    const file = join(docs, name);
    if (process.env.SINETAB_WEB_SHOTS === 'write') writeFileSync(file, png);
    const kept = readFileSync(file);
    // A PNG's width and height, from its header.
    const size = (b) => [b.readUInt32BE(16), b.readUInt32BE(20)];
    assert.deepEqual(size(kept), size(png), name);
    assert.deepEqual(size(png), [view.width, view.height]);
    const differ = await page.evaluate(async (a, b) => {
      const hash = async (base64) => {
        const image = new Image();
        image.src = `data:image/png;base64,${base64}`;
        await image.decode();
        const canvas = document.createElement('canvas');
        canvas.width = canvas.height = 32;
        const context = canvas.getContext('2d');
        context.drawImage(image, 0, 0, 32, 32);
        const d = context.getImageData(0, 0, 32, 32).data;
        const grey = [];
        for (let k = 0; k < d.length; k += 4) grey.push(d[k] * 0.3 + d[k + 1] * 0.59 + d[k + 2] * 0.11);
        const mean = grey.reduce((x, y) => x + y, 0) / grey.length;
        return grey.map((g) => g > mean);
      };
      const [x, y] = [await hash(a), await hash(b)];
      return x.filter((bit, k) => bit !== y[k]).length;
    }, kept.toString('base64'), png.toString('base64'));
    assert.ok(differ <= 40, `${name}: ${differ} of 1024 bits differ`);
    await page.close();
  }
});
