// Opens the page in headless Chromium from a local server and waits for the menu's first frame;
// writes a screenshot and fails when the page reports an error or the frame is blank.
//   node web/page_smoke.mjs PAGE_DIR SHOT.png [WIDTHxHEIGHT [RELOADED.png]]
// With RELOADED.png it also picks a language, reloads the page and checks the choice was kept.
// Needs puppeteer-core (NODE_PATH) and Debian's chromium (CHROMIUM overrides its path).
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const puppeteer = require('puppeteer-core');

const [pageDir, shot, size = '1280x720', reloadShot] = process.argv.slice(2);
if (!pageDir || !shot) {
  console.error('usage: node web/page_smoke.mjs PAGE_DIR SHOT.png [WIDTHxHEIGHT]');
  process.exit(2);
}
const [width, height] = size.split('x').map(Number);
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

// The page's files, and nothing outside its folder.
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '');
  const file = path.resolve(pageDir, name);
  if (!file.startsWith(path.resolve(pageDir) + path.sep) || !fs.existsSync(file)) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/karanlik.html?autostart`;

// The share of pixels that differ from the first one: 0 for a blank frame.
function varied(png) {
  let at = 8, w = 0, h = 0, kind = 0;
  const idat = [];
  while (at < png.length) {
    const len = png.readUInt32BE(at), type = png.toString('ascii', at + 4, at + 8);
    const body = png.subarray(at + 8, at + 8 + len);
    if (type === 'IHDR') { w = body.readUInt32BE(0); h = body.readUInt32BE(4); kind = body[9]; }
    if (type === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  const bpp = kind === 6 ? 4 : 3, stride = w * bpp, raw = zlib.inflateSync(Buffer.concat(idat));
  const px = Buffer.alloc(stride * h);
  for (let y = 0; y < h; ++y) {
    const f = raw[y * (stride + 1)], src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= bpp ? px[y * stride + x - bpp] : 0, b = y > 0 ? px[(y - 1) * stride + x] : 0;
      const c = x >= bpp && y > 0 ? px[(y - 1) * stride + x - bpp] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][f];
      px[y * stride + x] = (src[x] + pred) & 255;
    }
  }
  let differ = 0;
  for (let i = 0; i < w * h; ++i)
    for (let k = 0; k < 3; ++k)
      if (Math.abs(px[i * bpp + k] - px[k]) > 8) { ++differ; break; }
  return differ / (w * h);
}

const args = ['--headless=new', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
              '--autoplay-policy=no-user-gesture-required', `--window-size=${width},${height}`];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
                                         args, headless: 'new' });
let status = 1;
try {
  const page = await browser.newPage();
  await page.setViewport({ width, height });
  const errors = [];
  page.on('console', (m) => {
    console.log(`page: ${m.text()}`);
    if (m.type() === 'error') errors.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  const opened = Date.now();
  await page.goto(url);
  await page.waitForFunction(() => document.body.dataset.frame === 'drawn' ||
                                    document.getElementById('cover').classList.contains('failed'),
                             { timeout: 120000 });
  const firstFrame = Date.now() - opened;
  const failed = await page.evaluate(() => document.getElementById('cover').classList.contains('failed')
                                           ? document.getElementById('status').textContent : '');
  // A few more frames, so what is shot is the menu as it stands, not its first fade.
  await new Promise((ok) => setTimeout(ok, 3000));
  const png = await page.screenshot({ path: shot });
  const share = varied(Buffer.from(png));
  console.log(`first frame after ${firstFrame} ms; ${(share * 100).toFixed(1)}% of the shot ` +
              `differs from its corner; ${shot}`);
  // Saves survive a reload: choose a language on the first visit's panel, reload, and find the
  // choice in the store IndexedDB gave back before the game started.
  // (The store's write-ahead log holds recent changes until SQLite folds them into the file.)
  const stored = () => page.evaluate(() => FS.readdir('/data')
    .filter((n) => /^save\.db/.test(n) && FS.isFile(FS.stat('/data/' + n).mode))
    .some((n) => new TextDecoder('latin1').decode(FS.readFile('/data/' + n)).includes('hangidil')));
  let kept = true;
  if (!failed && reloadShot) {
    const before = await stored();
    await page.touchscreen.tap(Math.round(width * 470 / 1280), Math.round(height * 210 / 720));
    await new Promise((ok) => setTimeout(ok, 1500));
    const chosen = await stored();
    await page.reload();
    await page.waitForFunction(() => document.body.dataset.frame === 'drawn', { timeout: 120000 });
    await new Promise((ok) => setTimeout(ok, 2000));
    kept = await stored();
    await page.screenshot({ path: reloadShot });
    console.log(`language in the store: before the tap ${before}, after it ${chosen}, ` +
                `after the reload ${kept}; ${reloadShot}`);
  }
  if (failed) console.error(`the page failed: ${failed}`);
  else if (!kept) console.error('the saves did not survive the reload');
  else if (errors.length) console.error(`the page reported errors:\n  ${errors.join('\n  ')}`);
  else if (share < 0.01) console.error('the shot is blank');
  else status = 0;
} finally {
  await browser.close();
  server.close();
}
process.exit(status);
