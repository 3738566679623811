// SPDX-License-Identifier: MIT
// Runs a WASI module (wasm32-wasi) under Node, as qemu runs an ARM program:
//   node wasi-run.mjs [-0 NAME] MODULE [ARGUMENT...]
// -0 NAME starts the program under NAME (its argv[0]), as qemu's -0 does.
// The whole file system is preopened as '/', and the caller's directory is
// passed as PWD, where the program starts (a WASI program starts in '/').
// The global process is used on purpose: importing node:process makes a
// piped standard output non-blocking, and writes past 64 KiB then fail with
// EAGAIN.
import { readFileSync } from 'node:fs';
import { readFile } from 'node:fs/promises';

// WASI is still marked experimental; its warning is no output of the program.
process.removeAllListeners('warning');
const { WASI } = await import('node:wasi');

let words = process.argv.slice(2);
let name = null;
if (words[0] === '-0') {
  name = words[1];
  words = words.slice(2);
}
const [module, ...args] = words;
const wasi = new WASI({
  version: 'preview1',
  args: [name ?? module, ...args],
  env: { PWD: process.cwd() },
  preopens: { '/': '/' },
  returnOnExit: true,
});

// Node hands its arguments over as UTF-8 text, and a byte that is no UTF-8
// becomes U+FFFD; the program gets the bytes themselves, read from the
// kernel's copy where there is one (the last of them are the module's).
function argumentBytes() {
  try {
    const all = readFileSync('/proc/self/cmdline');
    const words = [];
    for (let start = 0; start < all.length; ) {
      const end = all.indexOf(0, start);
      words.push(all.subarray(start, end < 0 ? all.length : end));
      start = end < 0 ? all.length : end + 1;
    }
    if (words.length < args.length) return null;
    const own = args.length > 0 ? words.slice(words.length - args.length) : [];
    return [Buffer.from(name ?? module), ...own.map((w) => Buffer.from(w))];
  } catch {
    return null;
  }
}

const imports = wasi.getImportObject();
const bytes = argumentBytes();
let instance;
if (bytes !== null) {
  const calls = imports.wasi_snapshot_preview1;
  const view = () => new DataView(instance.exports.memory.buffer);
  calls.args_sizes_get = (countAt, sizeAt) => {
    view().setUint32(countAt, bytes.length, true);
    view().setUint32(sizeAt, bytes.reduce((n, b) => n + b.length + 1, 0), true);
    return 0;
  };
  calls.args_get = (pointersAt, textAt) => {
    const memory = new Uint8Array(instance.exports.memory.buffer);
    bytes.forEach((b, k) => {
      view().setUint32(pointersAt + 4 * k, textAt, true);
      memory.set(b, textAt);
      memory[textAt + b.length] = 0;
      textAt += b.length + 1;
    });
    return 0;
  };
}
const code = await WebAssembly.compile(await readFile(module));
instance = await WebAssembly.instantiate(code, imports);
process.exitCode = wasi.start(instance);
