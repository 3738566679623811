import lighthouse from 'lighthouse';
import puppeteer from 'puppeteer-core';
import { createServer } from 'node:http';
import { readFileSync, existsSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { join, extname } from 'node:path';
const webDir = process.argv[2];
const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = createServer((q, r) => { const p = new URL(q.url, 'http://x').pathname; const f = join(webDir, p === '/' ? 'index.html' : p.slice(1)); if (!existsSync(f)) { r.writeHead(404).end(); return; } r.writeHead(200, { 'Content-Type': TYPES[extname(f)] ?? 'application/octet-stream', 'Content-Encoding': 'gzip' }); r.end(gzipSync(readFileSync(f))); });
await new Promise((d) => server.listen(0, '127.0.0.1', d));
const origin = `http://127.0.0.1:${server.address().port}`;
const browser = await puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args: ['--no-sandbox', '--disable-gpu'] });
const port = Number(new URL(browser.wsEndpoint()).port);
for (let k = 0; k < 3; ++k) {
const { lhr } = await lighthouse(`${origin}/`, { port, output: 'json', logLevel: 'error', onlyCategories: ['performance'] });
const a = lhr.audits;
console.log(lhr.categories.performance.score, 'FCP', Math.round(a['first-contentful-paint'].numericValue), 'LCP', Math.round(a['largest-contentful-paint'].numericValue), 'SI', Math.round(a['speed-index'].numericValue), 'TBT', Math.round(a['total-blocking-time'].numericValue), JSON.stringify(a['mainthread-work-breakdown'].details.items.map(i=>[i.group, Math.round(i.duration)])), JSON.stringify(a['bootup-time'].details.items.map(i=>[i.url.replace(origin,''), Math.round(i.total), Math.round(i.scripting)])));
}
await browser.close(); server.close();
