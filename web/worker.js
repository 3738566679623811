// SPDX-License-Identifier: MIT
// Runs sinetab.wasm off the page's thread, so that typing never waits for a
// table: each message is one call, answered with its status, standard
// output (bytes) and standard error (text). The page keeps at most one call
// waiting here, the latest.

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// --- A WASI (preview 1) of the page's own: standard output and error are
// collected, there is no file system, no environment and no input.

const ERRNO_BADF = 8;
const ERRNO_NOENT = 44;
const ERRNO_SPIPE = 70;
const ERRNO_NOSYS = 52;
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

const compiled = (async () => {
  const response = await fetch('sinetab.wasm');
  return WebAssembly.compileStreaming
    ? WebAssembly.compileStreaming(response).catch(async () =>
      WebAssembly.compile(await (await fetch('sinetab.wasm')).arrayBuffer()))
    : WebAssembly.compile(await response.arrayBuffer());
})();

function run(wasm, args) {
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
  const imports = new Proxy(calls, { get: (t, name) => t[name] ?? (() => ERRNO_NOSYS) });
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

// A message: { id, calls: [{ args, when }, ...] }. A call after the first
// with `when` is made only if the first call was good ('ok') or refused
// ('refused'); in its place is null otherwise.
self.onmessage = async (event) => {
  const { id, calls } = event.data;
  const wasm = await compiled;
  const started = performance.now();
  const results = [];
  for (const c of calls) {
    const first = results[0];
    const skipped = first !== undefined &&
      ((c.when === 'ok' && first.status !== 0) || (c.when === 'refused' && first.status === 0));
    results.push(skipped ? null : run(wasm, c.args));
  }
  const ms = performance.now() - started;
  self.postMessage({ id, results, ms }, results.filter((r) => r).map((r) => r.out.buffer));
};
