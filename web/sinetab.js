// SPDX-License-Identifier: MIT
// The page around sinetab.wasm: the program itself, built for WASI and run
// in a worker (worker.js) once for each table, with the fields as its
// command line. Its --help=syntaxes says which numbers, options and syntaxes
// there are, what each field is for and which options each syntax takes, so
// the page follows the program: a new option or syntax needs no change here.

// The page writes no file but offers the table, and draws the picture
// itself: those options are its own, not fields.
const PAGE_OWN = new Set(['output', 'plot']);
// The most characters of a table the page shows; Copy and Download take all.
const SHOWN_MAX = 1 << 21;

const worker = new Worker('worker.js');
const answers = new Map();
let lastId = 0;
worker.onmessage = (event) => {
  const done = answers.get(event.data.id);
  answers.delete(event.data.id);
  done(event.data);
};

function ask(calls) {
  const id = ++lastId;
  worker.postMessage({ id, calls });
  return new Promise((done) => answers.set(id, done));
}

// --- What the program says of itself.

function readListing(text) {
  const numbers = [];
  const options = [];
  const syntaxes = [];
  for (const line of text.split('\n')) {
    const f = line.split('\t');
    if (f[0] === 'number') numbers.push({ name: f[1], fallback: f[2], about: f[3] });
    else if (f[0] === 'option') options.push({ name: f[1], value: f[2], suffix: f[3], about: f[4] });
    else if (f[0] === 'syntax')
      syntaxes.push({ name: f[1], suffix: f[2], kind: f[3], who: f[4], takes: new Set(f[5].split(' ')) });
  }
  return { numbers, options, syntaxes };
}

// The options a picture has no use for, as the help says: "(no --a, --b)".
function notForPlot(help) {
  const plot = /^ {2}--plot\b[\s\S]*?(?=^ {2}-)/m.exec(help)?.[0] ?? '';
  const list = /\(no ([^)]*)\)/.exec(plot.replace(/\s+/g, ' '))?.[1] ?? '';
  return new Set([...list.matchAll(/--([a-z-]+)/g)].map((m) => m[1]));
}

const [listingAnswer] = await Promise.all([
  ask([{ args: ['--help=syntaxes'] }, { args: ['--help'] }, { args: ['--version'] }]),
]);
const decoder = new TextDecoder();
const [listingRun, helpRun, versionRun] = listingAnswer.results;
const listing = readListing(decoder.decode(listingRun.out));
const unplotted = notForPlot(decoder.decode(helpRun.out));
const version = decoder.decode(versionRun.out).split('\n')[0];
const fieldOptions = listing.options.filter((o) => !PAGE_OWN.has(o.name));
const defaultSyntax = listing.syntaxes[0];

// --- The fields.

const form = document.getElementById('fields');
const fields = new Map();
const boxes = new Map();

function describe(name, input, box, about) {
  const note = document.createElement('div');
  note.className = 'about';
  note.id = `about-${name}`;
  note.textContent = about;
  box.append(note);
  input.setAttribute('aria-describedby', note.id);
}

for (const n of listing.numbers) {
  const input = document.getElementById(n.name);
  const box = input.parentElement;
  input.placeholder = n.fallback;
  describe(n.name, input, box, n.about);
  fields.set(n.name, input);
  boxes.set(n.name, box);
}
for (const o of fieldOptions) {
  const box = document.createElement('div');
  box.className = 'field';
  box.dataset.option = o.name;
  let input;
  if (o.name === 'syntax') {
    input = document.createElement('select');
    for (const s of listing.syntaxes) input.add(new Option(`${s.name}: ${s.who}`, s.name));
  } else {
    input = document.createElement('input');
    input.type = o.value === '' ? 'checkbox' : 'text';
    if (o.value !== '') input.spellcheck = false;
  }
  input.id = input.name = o.name;
  const label = document.createElement('label');
  label.htmlFor = o.name;
  label.textContent = o.name;
  box.append(label, input);
  describe(o.name, input, box, o.about);
  // The syntax first: it decides which fields follow.
  if (o.name === 'syntax') form.prepend(box);
  else form.append(box);
  fields.set(o.name, input);
  boxes.set(o.name, box);
}

function valueOf(name) {
  const input = fields.get(name);
  return input.type === 'checkbox' ? input.checked : input.value;
}

function chosenSyntax() {
  return listing.syntaxes.find((s) => s.name === valueOf('syntax')) ?? defaultSyntax;
}

// Only the options the syntax takes are shown, and only those are given.
function shownOptions() {
  const takes = chosenSyntax().takes;
  return fieldOptions.filter((o) => takes.has(o.name));
}

function showFields() {
  const takes = chosenSyntax().takes;
  for (const o of fieldOptions) boxes.get(o.name).hidden = !takes.has(o.name);
}

function fromAddress() {
  const query = new URLSearchParams(location.search);
  for (const [name, input] of fields) {
    const given = query.get(name);
    if (input.type === 'checkbox') input.checked = given !== null && given !== '0';
    else if (input.tagName === 'SELECT') input.value = given ?? defaultSyntax.name;
    else input.value = given ?? (listing.numbers.some((n) => n.name === name) ? fallbackOf(name) : '');
  }
  if (!fields.get('syntax').value) fields.get('syntax').value = defaultSyntax.name;
}

function fallbackOf(name) {
  return listing.numbers.find((n) => n.name === name)?.fallback ?? '';
}

function address() {
  const query = new URLSearchParams();
  const numbers = listing.numbers.map((n) => n.name);
  for (const name of ['syntax', ...shownOptions().map((o) => o.name).filter((n) => n !== 'syntax'), ...numbers]) {
    const v = valueOf(name);
    if (fields.get(name).type === 'checkbox') {
      if (v) query.set(name, '1');
    } else if (v !== '' && !(name === 'syntax' && v === defaultSyntax.name)) {
      query.set(name, v);
    }
  }
  const text = query.toString().replace(/%2C/g, ',');
  return text === '' ? location.pathname : `?${text}`;
}

// The options the syntax takes in the program's order, then the numbers up
// to the last given (an empty one before it is its default).
function commandLine(forPlot) {
  const args = [];
  for (const o of shownOptions()) {
    if (forPlot && unplotted.has(o.name)) continue;
    const v = valueOf(o.name);
    if (o.value === '') {
      if (v) args.push(`--${o.name}`);
    } else if (v !== '' && !(o.name === 'syntax' && v === defaultSyntax.name)) {
      args.push(`--${o.name}`, v);
    }
  }
  if (forPlot) args.unshift('--plot');
  const numbers = listing.numbers.map((n) => valueOf(n.name).trim());
  while (numbers.length > 0 && numbers[numbers.length - 1] === '') numbers.pop();
  const filled = numbers.map((n, k) => (n === '' ? listing.numbers[k].fallback : n));
  // A number that could read as an option follows "--", as it would in a shell.
  if (numbers.some((n) => n.startsWith('-') && !/^-\d/.test(n))) args.push('--');
  args.push(...filled);
  return args;
}

// The same numbers read as written: for a call of numbers alone, which the
// program answers with its usage alone, this call says why.
function reasonLine(args) {
  return args.includes('--') ? args : ['--', ...args];
}

function shellWord(w) {
  return /^[A-Za-z0-9_./=:,+@%-]+$/.test(w) ? w : `'${w.replace(/'/g, `'\\''`)}'`;
}

// --- Showing an answer.

const table = document.getElementById('table');
const message = document.getElementById('message');
const messageHome = message.parentElement;
const messageNext = message.nextElementSibling;
const plot = document.getElementById('plot');
const link = document.getElementById('link');
const status = document.getElementById('status');
const more = document.getElementById('more');
const copyButton = document.getElementById('copy');
const emptyPicture = plot.src;
let tableBytes = new Uint8Array();
let tableText = '';
let plotUrl = null;
let lastEdited = null;

// Each byte as the character of its code: a table is ASCII, byte for byte.
function asText(bytes) {
  const parts = [];
  for (let at = 0; at < bytes.length; at += 8192)
    parts.push(String.fromCharCode(...bytes.subarray(at, at + 8192)));
  return parts.join('');
}

const hex2 = Array.from({ length: 256 }, (_, b) => b.toString(16).padStart(2, '0'));

// Raw bytes as lines of their offset and 16 bytes in hex.
function hexDump(bytes) {
  const lines = [];
  for (let at = 0; at < bytes.length; at += 16) {
    const row = [];
    for (let k = at; k < Math.min(at + 16, bytes.length); ++k) row.push(hex2[bytes[k]]);
    lines.push(`${at.toString(16).padStart(8, '0')}  ${row.join(' ')}\n`);
  }
  return lines.join('');
}

function fileName() {
  const s = chosenSyntax();
  const takesLabel = s.takes.has('label');
  const label = takesLabel && valueOf('label') !== '' ? valueOf('label') : 'sine';
  const flagged = shownOptions().find((o) => o.suffix !== '' && o.value === '' && valueOf(o.name));
  return label + (flagged ? flagged.suffix : s.suffix);
}

// The reason of a refusal, in the program's words: its lines without the
// program's name, the usage and the pointer to the help.
function reasonOf(err) {
  return err.split('\n')
    .filter((l) => l !== '' && !/^usage: |^ {7}|^Try '/.test(l))
    .map((l) => l.replace(/^sinetab: /, ''))
    .join('\n');
}

// The field a reason is about: an option or number it begins with, or the
// value it quotes first; else the field last changed.
function fieldOf(reason) {
  const lead = /^(?:--)?([a-z][a-z0-9-]*)/.exec(reason)?.[1];
  if (lead && fields.has(lead) && !boxes.get(lead).hidden) return lead;
  const quoted = /^'([^']*)'/.exec(reason)?.[1];
  if (quoted !== undefined)
    for (const [name, input] of fields)
      if (!boxes.get(name).hidden && input.type === 'text' && input.value === quoted) return name;
  return lastEdited && fields.has(lastEdited) && !boxes.get(lastEdited).hidden ? lastEdited : null;
}

function placeMessage(reason) {
  for (const input of fields.values()) input.removeAttribute('aria-invalid');
  message.textContent = reason;
  const name = reason ? fieldOf(reason) : null;
  if (name) {
    boxes.get(name).append(message);
    fields.get(name).setAttribute('aria-invalid', 'true');
    fields.get(name).setAttribute('aria-describedby', `about-${name} message`);
  } else {
    messageHome.insertBefore(message, messageNext);
  }
  for (const [n, input] of fields) if (n !== name) input.setAttribute('aria-describedby', `about-${n}`);
  message.dataset.field = name ?? '';
  if (reason) {
    const r = message.getBoundingClientRect();
    if (r.top < 0 || r.bottom > innerHeight) message.scrollIntoView({ block: 'nearest' });
  }
}

function showTable(result) {
  const good = result.status === 0;
  tableBytes = good ? result.out : new Uint8Array();
  tableText = chosenSyntax().kind === 'bytes' ? hexDump(tableBytes) : asText(tableBytes);
  const cut = tableText.length > SHOWN_MAX;
  table.textContent = cut ? tableText.slice(0, tableText.lastIndexOf('\n', SHOWN_MAX) + 1) : tableText;
  table.dataset.whole = String(!cut);
  more.textContent = cut
    ? `The table is ${tableBytes.length} bytes: the first lines are shown; Copy and Download take it all.`
    : '';
  copyButton.disabled = !good;
  table.setAttribute('aria-label', chosenSyntax().kind === 'bytes' ? 'The image in hex' : 'The table');
}

function showPlot(result) {
  if (plotUrl) URL.revokeObjectURL(plotUrl);
  plotUrl = null;
  if (result && result.status === 0) {
    plotUrl = URL.createObjectURL(new Blob([result.out], { type: 'image/svg+xml' }));
    plot.src = plotUrl;
  } else {
    plot.src = emptyPicture;
  }
}

function show(job, answer) {
  const [result, picture, reasoned] = answer.results;
  table.dataset.call = JSON.stringify(job.args);
  table.dataset.status = String(result.status);
  table.dataset.ms = answer.ms.toFixed(1);
  showTable(result);
  showPlot(picture);
  const err = reasoned && reasoned.status !== 0 ? reasoned.err : result.err;
  placeMessage(reasonOf(err) || (result.status !== 0 ? result.err.trim() : ''));
  status.textContent = '';
}

// --- Following the fields: one call at a time in the worker; whatever was
// typed meanwhile is the next call, and answers to calls since overtaken are
// not shown.

let running = false;
let wanted = false;

function job() {
  const args = commandLine(false);
  const calls = [{ args }, { args: commandLine(true), when: 'ok' }];
  if (!args.some((a) => a.startsWith('-'))) calls.push({ args: reasonLine(args), when: 'refused' });
  return { args, calls };
}

async function follow() {
  running = true;
  while (wanted) {
    wanted = false;
    const j = job();
    const answer = await ask(j.calls);
    if (!wanted) show(j, answer);
  }
  running = false;
  document.body.dataset.busy = 'no';
  document.body.dataset.ready = 'yes';
}

function changed(event) {
  if (event?.target?.name) lastEdited = event.target.name;
  showFields();
  const args = commandLine(false);
  document.getElementById('call').textContent = ['sinetab', ...args].map(shellWord).join(' ');
  const query = address();
  history.replaceState(null, '', query);
  link.href = query;
  document.body.dataset.busy = 'yes';
  wanted = true;
  if (!running) follow();
}

async function copy() {
  try {
    await navigator.clipboard.writeText(tableText);
  } catch {
    const range = document.createRange();
    range.selectNodeContents(table);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    document.execCommand('copy');
  }
  status.textContent = 'Copied.';
}

function download() {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([tableBytes], { type: 'application/octet-stream' }));
  a.download = fileName();
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

document.getElementById('version').textContent = version;
copyButton.addEventListener('click', copy);
document.getElementById('download').addEventListener('click', download);
form.addEventListener('input', changed);
form.addEventListener('change', changed);
form.addEventListener('submit', (e) => e.preventDefault());
fromAddress();
changed();

// Once loaded, the page works offline: the service worker keeps its files.
// It is started once the page has loaded, so that keeping them never slows
// the first table.
function keepOffline() {
  if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
}
if (document.readyState === 'complete') setTimeout(keepOffline, 1000);
else addEventListener('load', () => setTimeout(keepOffline, 1000), { once: true });
