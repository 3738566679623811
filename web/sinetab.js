// SPDX-License-Identifier: MIT
// The page around sinetab.wasm: the program itself, built for WASI, run once
// for each table with the fields as its command line. Its --help says which
// options and syntaxes there are, so the page follows the program.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// --- A WASI (preview 1) of the page's own: standard output and error are
// collected, there is no file system, no environment and no input.

const ERRNO_BADF = 8;
const ERRNO_NOENT = 44;
const ERRNO_SPIPE = 70;
const FILETYPE_CHARACTER_DEVICE = 2;

class Exit {
  constructor(code) {
    this.code = code;
  }
}

function joined(chunks) {
  const all = new Uint8Array(chunks.reduce((n, c) => n + c.length, 0));
  let at = 0;
  for (const c of chunks) {
    all.set(c, at);
    at += c.length;
  }
  return all;
}

const wasm = await WebAssembly.compile(await (await fetch('sinetab.wasm')).arrayBuffer());

// Runs sinetab with args; its status, standard output (bytes) and standard
// error (text).
function run(args) {
  const argv = ['sinetab', ...args].map((a) => encoder.encode(a));
  const out = [];
  const err = [];
  let memory = null;
  const view = () => new DataView(memory.buffer);
  const bytes = () => new Uint8Array(memory.buffer);
  const calls = {
    args_sizes_get(countAt, sizeAt) {
      view().setUint32(countAt, argv.length, true);
      view().setUint32(sizeAt, argv.reduce((n, a) => n + a.length + 1, 0), true);
      return 0;
    },
    args_get(pointersAt, textAt) {
      argv.forEach((a, k) => {
        view().setUint32(pointersAt + 4 * k, textAt, true);
        bytes().set(a, textAt);
        bytes()[textAt + a.length] = 0;
        textAt += a.length + 1;
      });
      return 0;
    },
    environ_sizes_get(countAt, sizeAt) {
      view().setUint32(countAt, 0, true);
      view().setUint32(sizeAt, 0, true);
      return 0;
    },
    environ_get: () => 0,
    fd_write(fd, iovs, count, writtenAt) {
      if (fd !== 1 && fd !== 2) return ERRNO_BADF;
      let written = 0;
      for (let k = 0; k < count; ++k) {
        const at = view().getUint32(iovs + 8 * k, true);
        const length = view().getUint32(iovs + 8 * k + 4, true);
        (fd === 1 ? out : err).push(bytes().slice(at, at + length));
        written += length;
      }
      view().setUint32(writtenAt, written, true);
      return 0;
    },
    fd_fdstat_get(fd, at) {
      if (fd > 2) return ERRNO_BADF;
      view().setUint8(at, FILETYPE_CHARACTER_DEVICE);
      view().setUint16(at + 2, 0, true);
      view().setBigUint64(at + 8, 0xffffffffn, true);
      view().setBigUint64(at + 16, 0xffffffffn, true);
      return 0;
    },
    fd_fdstat_set_flags: (fd) => (fd > 2 ? ERRNO_BADF : 0),
    fd_prestat_get: () => ERRNO_BADF,
    fd_prestat_dir_name: () => ERRNO_BADF,
    fd_read(fd, iovs, count, readAt) {
      view().setUint32(readAt, 0, true);
      return fd === 0 ? 0 : ERRNO_BADF;
    },
    fd_seek: (fd) => (fd > 2 ? ERRNO_BADF : ERRNO_SPIPE),
    fd_sync: () => 0,
    fd_close: () => 0,
    path_filestat_get: () => ERRNO_NOENT,
    path_open: () => ERRNO_NOENT,
    path_readlink: () => ERRNO_NOENT,
    path_rename: () => ERRNO_NOENT,
    path_unlink_file: () => ERRNO_NOENT,
    proc_exit(code) {
      throw new Exit(code);
    },
  };
  // Whatever else a later build asks for is refused, not missing.
  const imports = new Proxy(calls, { get: (t, name) => t[name] ?? (() => 52) });
  const instance = new WebAssembly.Instance(wasm, { wasi_snapshot_preview1: imports });
  memory = instance.exports.memory;
  let status = 0;
  try {
    instance.exports._start();
  } catch (e) {
    if (!(e instanceof Exit)) throw e;
    status = e.code;
  }
  return { status, out: joined(out), err: decoder.decode(joined(err)) };
}

// --- What the program's help says: its options, syntaxes and defaults.

function readHelp(text) {
  const lines = text.split('\n');
  const options = [];
  const syntaxes = [];
  let section = '';
  for (const line of lines) {
    if (/^Options\b/.test(line)) section = 'options';
    else if (/^Syntaxes:/.test(line)) section = 'syntaxes';
    else if (line === '') section = section === 'syntaxes' ? '' : section;
    else if (section === 'options') {
      const o = /^  (?:-\w, )?--([a-z][a-z-]*)(?: ([A-Z]+))?\s+(.*)$/.exec(line);
      if (o) options.push({ name: o[1], value: o[2] ?? null, about: o[3] });
      else if (/^\s{4,}\S/.test(line) && options.length > 0)
        options[options.length - 1].about += ' ' + line.trim();
    } else if (section === 'syntaxes') {
      const s = /^  (\S+)\s+(\.\S+)\s+(.*)$/.exec(line);
      if (s) syntaxes.push({ name: s[1], suffix: s[2], assembler: s[3] });
    }
  }
  const count = /count entries \(default (-?\d+)\)/.exec(text);
  const others = /\(defaults (-?\d+) and (-?\d+)\)/.exec(text);
  const defaults = {
    maxsine: others ? others[1] : '',
    count: count ? count[1] : '',
    offset: others ? others[2] : '',
  };
  return { options, syntaxes, defaults };
}

const help = readHelp(decoder.decode(run(['--help']).out));
const version = decoder.decode(run(['--version']).out).split('\n')[0];

// The page writes no file but offers the table, draws the picture, and
// shows the help's own words: those options are its own, not fields.
const PAGE_OWN = new Set(['output', 'plot', 'help', 'version']);
const NUMBERS = ['maxsine', 'count', 'offset'];
const plotOption = help.options.find((o) => o.name === 'plot');
// The options a picture has no use for, as the help says: "(no --a, --b)".
const notForPlot = new Set(
  [...((plotOption && /\(no ([^)]*)\)/.exec(plotOption.about)?.[1]) ?? '').matchAll(/--([a-z-]+)/g)]
    .map((m) => m[1]),
);
const fieldOptions = help.options.filter((o) => !PAGE_OWN.has(o.name));

const form = document.getElementById('fields');
const fields = new Map();

function addField(name, input, about) {
  const label = document.createElement('label');
  label.htmlFor = input.id = name;
  label.textContent = name === 'syntax' || !NUMBERS.includes(name) ? `--${name}` : name;
  input.name = name;
  form.append(label, input);
  if (about) {
    const note = document.createElement('span');
    note.className = 'note';
    note.textContent = about;
    form.append(note);
  }
  fields.set(name, input);
}

for (const n of NUMBERS) fields.set(n, document.getElementById(n));
for (const o of fieldOptions) {
  let input;
  if (o.name === 'syntax') {
    input = document.createElement('select');
    for (const s of help.syntaxes) input.add(new Option(`${s.name}: ${s.assembler}`, s.name));
  } else if (o.value === null) {
    input = document.createElement('input');
    input.type = 'checkbox';
  } else {
    input = document.createElement('input');
    input.type = 'text';
  }
  addField(o.name, input, o.about);
}

// --- The fields, the address and the command line.

function valueOf(name) {
  const input = fields.get(name);
  return input.type === 'checkbox' ? input.checked : input.value;
}

function fromAddress() {
  const query = new URLSearchParams(location.search);
  for (const [name, input] of fields) {
    const given = query.get(name);
    if (input.type === 'checkbox') input.checked = given !== null && given !== '0';
    else if (given !== null) input.value = given;
    else if (NUMBERS.includes(name)) input.value = help.defaults[name];
  }
}

function address() {
  const query = new URLSearchParams();
  for (const [name, input] of fields) {
    const v = valueOf(name);
    if (input.type === 'checkbox') {
      if (v) query.set(name, '1');
    } else if (v !== '' && !(name === 'syntax' && v === help.syntaxes[0]?.name)) {
      query.set(name, v);
    }
  }
  return '?' + query.toString().replace(/%2C/g, ',');
}

// The options as the help lists them, then the numbers up to the last given
// (an empty one before it is its default).
function commandLine(forPlot) {
  const args = [];
  for (const o of fieldOptions) {
    if (forPlot && notForPlot.has(o.name)) continue;
    const v = valueOf(o.name);
    if (o.value === null) {
      if (v) args.push(`--${o.name}`);
    } else if (v !== '' && !(o.name === 'syntax' && v === help.syntaxes[0]?.name)) {
      args.push(`--${o.name}`, v);
    }
  }
  if (forPlot) args.unshift('--plot');
  const numbers = NUMBERS.map((n) => valueOf(n).trim());
  while (numbers.length > 0 && numbers[numbers.length - 1] === '') numbers.pop();
  if (numbers.length > 0) {
    // A number that could read as an option follows "--", as it would in a shell.
    if (numbers.some((n) => n.startsWith('-') && !/^-\d/.test(n))) args.push('--');
    args.push(...numbers.map((n, k) => (n === '' ? help.defaults[NUMBERS[k]] : n)));
  }
  return args;
}

function shellWord(w) {
  return /^[A-Za-z0-9_./=:,+@%-]+$/.test(w) ? w : `'${w.replace(/'/g, `'\\''`)}'`;
}

// --- Drawing the page.

const table = document.getElementById('table');
const message = document.getElementById('message');
const plot = document.getElementById('plot');
const link = document.getElementById('link');
const status = document.getElementById('status');
let tableBytes = new Uint8Array();
let plotUrl = null;

function fileName() {
  const syntax = help.syntaxes.find((s) => s.name === valueOf('syntax')) ?? help.syntaxes[0];
  const label = fields.has('label') && valueOf('label') !== '' ? valueOf('label') : 'sine';
  return label + (syntax ? syntax.suffix : '.asm');
}

// Each byte as the character of its code, so that a raw image (the binary
// syntax) is shown byte for byte too; every other table is ASCII.
function asText(bytes) {
  let text = '';
  for (let at = 0; at < bytes.length; at += 8192)
    text += String.fromCharCode(...bytes.subarray(at, at + 8192));
  return text;
}

// Copy gives text: only a table of printable ASCII, tabs and line ends goes
// through the clipboard unchanged. A raw image of other bytes is downloaded.
function isText(bytes) {
  return bytes.every((b) => b === 9 || b === 10 || b === 13 || (b >= 32 && b < 127));
}

function update() {
  const args = commandLine(false);
  const result = run(args);
  table.dataset.call = JSON.stringify(args);
  table.dataset.status = String(result.status);
  tableBytes = result.status === 0 ? result.out : new Uint8Array();
  table.textContent = asText(tableBytes);
  message.textContent = result.err;
  status.textContent = '';
  const copyButton = document.getElementById('copy');
  copyButton.disabled = !isText(tableBytes);
  copyButton.title = copyButton.disabled ? 'raw bytes, not text: use Download' : '';
  document.getElementById('call').textContent = ['sinetab', ...args].map(shellWord).join(' ');
  const query = address();
  history.replaceState(null, '', query);
  link.href = query;
  if (plotUrl) URL.revokeObjectURL(plotUrl);
  plotUrl = null;
  const picture = result.status === 0 ? run(commandLine(true)) : null;
  if (picture && picture.status === 0) {
    plotUrl = URL.createObjectURL(new Blob([picture.out], { type: 'image/svg+xml' }));
    plot.src = plotUrl;
    plot.hidden = false;
  } else {
    plot.removeAttribute('src');
    plot.hidden = true;
  }
  document.body.dataset.ready = 'yes';
}

async function copy() {
  const text = decoder.decode(tableBytes);
  try {
    await navigator.clipboard.writeText(text);
  } catch {
    const range = document.createRange();
    range.selectNodeContents(table);
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    document.execCommand('copy');
  }
  status.textContent = 'copied';
}

function download() {
  const a = document.createElement('a');
  a.href = URL.createObjectURL(new Blob([tableBytes], { type: 'text/plain' }));
  a.download = fileName();
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 1000);
}

const call = document.createElement('p');
call.id = 'call';
call.style.fontFamily = 'monospace';
form.after(call);
document.getElementById('version').textContent = version;
document.getElementById('copy').addEventListener('click', copy);
document.getElementById('download').addEventListener('click', download);
form.addEventListener('input', update);
form.addEventListener('change', update);
form.addEventListener('submit', (e) => e.preventDefault());
fromAddress();
update();
