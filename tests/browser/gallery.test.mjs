// Generated galleries opened in headless Chromium as a visitor would: the static gallery over file:// and over
// HTTP, and the PHP gallery on PHP's built-in server.
// Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const CLI = process.env.LUMADRIN_CLI;
const SAMPLES = path.join(process.env.LUMADRIN_SOURCE_DIR, 'samples');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lumadrin-browser-'));
const servers = [];
let browser;

function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function waitForPort(port) {
  for (let i = 0; i < 200; i++) {
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`nothing listens on ${port}`);
}

async function serve(command, args, cwd) {
  const port = await freePort();
  const child = spawn(command, args(port), { cwd, stdio: 'ignore' });
  servers.push(child);
  await waitForPort(port);
  return `http://127.0.0.1:${port}/`;
}

function build(name, photos, ...settings) {
  const target = path.join(work, name);
  fs.mkdirSync(target, { recursive: true });
  const args = ['build', '--quiet', '--settings', path.join(work, 'none.ini'),
    '--captions', path.join(SAMPLES, 'popisky.txt')];
  for (const s of settings) args.push('--set', s);
  args.push(photos, target);
  const result = spawnSync(CLI, args, { env: { ...process.env, LUMADRIN_HOME: work }, encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return target;
}

// Every image of the page has finished loading (or failed).
async function imagesSettled(page) {
  await page.waitForFunction(() => [...document.images].every((img) => img.complete));
}

before(async () => {
  browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
});

after(async () => {
  await browser?.close();
  for (const child of servers) child.kill();
  fs.rmSync(work, { recursive: true, force: true });
});

async function checkStaticGallery(base) {
  const context = await browser.newContext();
  const page = await context.newPage();
  const visited = new Set();
  const queue = ['index.html'];
  let thumbnails = 0;
  while (queue.length) {
    const name = queue.shift();
    if (visited.has(name)) continue;
    visited.add(name);
    const response = await page.goto(new URL(name, base).href);
    if (response) assert.ok(response.ok(), `${name}: ${response.status()}`);
    assert.equal(await page.title(), 'Moje fotogalerie');
    for (const href of await page.$$eval('div.nbar a', (links) => links.map((a) => a.getAttribute('href')))) {
      queue.push(href);
    }
    await imagesSettled(page);
    const sizes = await page.$$eval('img.nahled', (imgs) => imgs.map((i) => [i.naturalWidth, i.naturalHeight]));
    assert.ok(sizes.length > 0, `${name} shows thumbnails`);
    for (const size of sizes) assert.deepEqual(size, [160, 160], `${name}: a thumbnail did not load at 160 x 160`);

    const cells = await page.$$('a[onclick]');
    for (const cell of cells) {
      const call = await cell.getAttribute('onclick');
      const [, width, height] = call.match(/'(\d+)','(\d+)'\);$/);
      const [popup] = await Promise.all([page.waitForEvent('popup'), cell.click()]);
      await popup.waitForLoadState();
      await imagesSettled(popup);
      const shown = await popup.$eval('img', (img) => [img.naturalWidth, img.naturalHeight, img.src]);
      assert.deepEqual(shown.slice(0, 2), [Number(width), Number(height)], `pop-up of ${call}: ${shown[2]}`);
      assert.equal(Math.max(shown[0], shown[1]), 600);
      await popup.close();
      thumbnails++;
    }
  }
  assert.deepEqual([...visited].sort(), ['index.html', 'strana1.html', 'strana2.html']);
  assert.equal(thumbnails, 7);
  await context.close();
}

test('static gallery opens every picture over file:// and HTTP', async () => {
  // The sample photos and one whose name holds the characters that end or change an address.
  const photos = path.join(work, 'photos');
  fs.cpSync(path.join(SAMPLES, 'photos'), photos, { recursive: true });
  fs.copyFileSync(path.join(photos, 'Les.jpg'), path.join(photos, "Zimní les #2 'a' 100%.jpg"));
  const gallery = build('static', photos, 'radky=1', 'sloupce=3');
  await checkStaticGallery(pathToFileURL(gallery + '/').href);
  const base = await serve('python3', (port) => ['-m', 'http.server', '--bind', '127.0.0.1', String(port)], gallery);
  await checkStaticGallery(base);
});

test('PHP gallery: viewer, neighbours, rating form', async () => {
  const gallery = build('php', path.join(SAMPLES, 'photos'), 'php=1', 'dalsi=1', 'exif=1', 'diskuse=1', 'nahledypruchozi=1');
  // Static pages as a real web server sends them (PHP's own server would call them UTF-8).
  fs.writeFileSync(path.join(work, 'router.php'),
    '<?php if (preg_match(\'/\\.html$/\', $_SERVER["SCRIPT_NAME"])) {' +
    ' header("Content-Type: text/html; charset=windows-1250"); readfile(".".$_SERVER["SCRIPT_NAME"]); return true; }' +
    ' return false;');
  const base = await serve('php', (port) => ['-S', `127.0.0.1:${port}`, path.join(work, 'router.php')], gallery);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(base + 'index.html');
  await page.click('a[href*="uk=1&"]');
  await page.waitForURL(/zobrazg\.php/);
  await imagesSettled(page);
  const shown = async () => page.$eval('img[src^="./original/"]', (img) =>
    [decodeURIComponent(img.getAttribute('src')), img.naturalWidth > 0]);
  assert.deepEqual(await shown(), ['./original/hory 01.jpg', true]);
  assert.equal(await page.textContent('h3'), 'Hory: "výhled" & mlha');
  assert.match(await page.textContent('span:not(.ndiskuse)'), /Přístroj: Lumadrin Demo 1 Rozlišení:  1600 x 1067 Velikost:  \d+k Čas:  1\/500 sec Clona:  F11\.0 ISO:  100 Blesk:  No/);

  await page.click('text=další');
  await imagesSettled(page);
  assert.deepEqual(await shown(), ['./original/kostel.jpg', true]);
  assert.equal(await page.textContent('h3'), 'Kostel sv. Jakuba');
  await page.click('text=předchozí');
  await imagesSettled(page);
  assert.deepEqual(await shown(), ['./original/hory 01.jpg', true]);
  assert.equal(await page.textContent('h3'), 'Hory: "výhled" & mlha');

  // An empty rating is stopped in the browser.
  let alert = null;
  page.once('dialog', (dialog) => { alert = dialog.message(); dialog.accept(); });
  await page.click('input[type=submit]');
  assert.equal(alert, 'Není nic napsáno !');
  assert.match(page.url(), /zobrazg\.php/);

  await page.fill('textarea[name=hodnoceni]', 'Krásný výhled, díky!');
  await page.click('input[type=submit]');
  await page.waitForURL(/vlozit\.php/);
  assert.match(await page.textContent('h3'), /Vaše hodnocení bylo odesláno/);
  await page.click('input[type=submit]');
  await page.waitForURL(/zobrazg\.php/);
  assert.equal(await page.textContent('div.hr2'), 'Krásný výhled, díky!');
  assert.deepEqual(await shown(), ['./original/hory 01.jpg', true]);
  await context.close();
});
