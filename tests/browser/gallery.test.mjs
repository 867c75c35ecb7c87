// Generated galleries opened in headless Chromium as a visitor would: the static gallery over file:// and over
// HTTP, and the PHP gallery on PHP's built-in server, its viewer page checked by axe-core.
// Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { launchChromium, serve, serveStatic } from './support.mjs';

const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const CLI = process.env.LUMADRIN_CLI;
const SAMPLES = path.join(process.env.LUMADRIN_SOURCE_DIR, 'samples');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lumadrin-browser-'));
const servers = [];
let browser;

function build(name, photos, settings, captions = path.join(SAMPLES, 'popisky.txt')) {
  const target = path.join(work, name);
  fs.mkdirSync(target, { recursive: true });
  fs.closeSync(fs.openSync(path.join(work, 'none.ini'), 'a'));  // an empty settings file: every default
  const args = ['build', '--quiet', '--settings', path.join(work, 'none.ini'), '--captions', captions];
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
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  for (const child of servers) child.kill();
  fs.rmSync(work, { recursive: true, force: true });
});

// Caption list files are Windows-1250, as the program writes them.
const cp1250Bytes = new Map(
  [...new TextDecoder('windows-1250').decode(Uint8Array.from({ length: 256 }, (_, i) => i))].map((c, i) => [c, i]));
function writeCaptionList(file, pairs) {
  const text = pairs.map(([name, caption]) => `${name}~${caption}\r\n`).join('');
  fs.writeFileSync(file, Buffer.from([...text].map((c) => {
    assert.ok(cp1250Bytes.has(c), `${c} has no Windows-1250 byte`);
    return cp1250Bytes.get(c);
  })));
  return file;
}

const asciiLower = (name) => name.replace(/[A-Z]+/g, (s) => s.toLowerCase());

// Visits every page and opens every picture. `expected` gives the title, the pages and, for each photo, its file
// name, its caption and its label: each must read back as that text wherever a page or a pop-up shows it, and no
// page or pop-up may open a dialog (every payload of the tests calls alert() once it runs).
async function checkStaticGallery(base, expected) {
  const context = await browser.newContext();
  const dialogs = [];
  context.on('dialog', (dialog) => { dialogs.push(`${dialog.type()}: ${dialog.message()}`); dialog.dismiss(); });
  const page = await context.newPage();
  const visited = new Set();
  const queue = ['index.html'];
  const cells = [];
  while (queue.length) {
    const name = queue.shift();
    if (visited.has(name)) continue;
    visited.add(name);
    const response = await page.goto(new URL(name, base).href);
    if (response) assert.ok(response.ok(), `${name}: ${response.status()}`);
    assert.equal(await page.title(), expected.title);
    assert.equal(await page.textContent('h2'), expected.title);
    const metas = await page.$$eval('meta[name=description], meta[name=keywords]', (m) => m.map((e) => e.content));
    assert.deepEqual(metas, [expected.title, expected.title]);
    for (const href of await page.$$eval('div.nbar a', (links) => links.map((a) => a.getAttribute('href')))) {
      queue.push(href);
    }
    await imagesSettled(page);
    // Only the pop-up function and the thumbnails: nothing a value holds became an element.
    assert.equal(await page.evaluate(() => document.scripts.length), 1, `${name}: scripts`);
    assert.equal(await page.evaluate(() => document.images.length), await page.$$eval('img.nahled', (i) => i.length),
      `${name}: images other than thumbnails`);
    const sizes = await page.$$eval('img.nahled', (imgs) => imgs.map((i) => [i.naturalWidth, i.naturalHeight]));
    assert.ok(sizes.length > 0, `${name} shows thumbnails`);
    for (const size of sizes) {
      assert.deepEqual(size, [expected.side, expected.side], `${name}: a thumbnail did not load at its side`);
    }

    for (const cell of await page.$$('td')) {
      const link = await cell.$('a[onclick]');
      const call = await link.getAttribute('onclick');
      const [, width, height] = call.match(/'(\d+)','(\d+)'\);$/);
      const shownInPage = await cell.evaluate((td) => ({
        name: decodeURIComponent(td.querySelector('img.nahled').getAttribute('src')).replace(/^nahled\//, ''),
        caption: td.querySelector('img.nahled').alt,
        label: td.querySelector('span.popisek').textContent,
      }));
      const [popup] = await Promise.all([page.waitForEvent('popup'), link.click()]);
      await popup.waitForLoadState();
      await imagesSettled(popup);
      const shown = await popup.$$eval('img', (imgs) => imgs.map((i) => [i.naturalWidth, i.naturalHeight, i.src]));
      assert.equal(shown.length, 1, `pop-up of ${call}: ${shown.map((s) => s[2])}`);
      assert.deepEqual(shown[0].slice(0, 2), [Number(width), Number(height)], `pop-up of ${call}: ${shown[0][2]}`);
      assert.equal(Math.max(shown[0][0], shown[0][1]), 600);
      assert.equal(await popup.title(), shownInPage.caption, `pop-up title of ${call}`);
      assert.equal(await popup.$eval('img', (img) => img.alt), shownInPage.caption, `pop-up alt of ${call}`);
      assert.equal(await popup.evaluate(() => document.scripts.length), 0, `pop-up of ${call}: scripts`);
      await popup.close();
      cells.push(shownInPage);
    }
  }
  assert.deepEqual([...visited].sort(), expected.pages);
  const byName = (a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0);
  assert.deepEqual(cells.sort(byName), expected.cells.map((c) => ({
    name: asciiLower(c.name), caption: c.caption, label: c.label ?? c.caption,
  })).sort(byName));
  assert.deepEqual(dialogs, []);
  await context.close();
}

async function checkStaticGalleryEverywhere(gallery, expected) {
  await checkStaticGallery(pathToFileURL(gallery + '/').href, expected);
  const base = await serveStatic(servers, gallery);
  await checkStaticGallery(base, expected);
}

test('static gallery opens every picture over file:// and HTTP', async () => {
  // The sample photos and one whose name holds the characters that end or change an address.
  const photos = path.join(work, 'photos');
  fs.cpSync(path.join(SAMPLES, 'photos'), photos, { recursive: true });
  fs.copyFileSync(path.join(photos, 'Les.jpg'), path.join(photos, "Zimní les #2 'a' 100%.jpg"));
  const gallery = build('static', photos, ['radky=1', 'sloupce=3']);
  await checkStaticGalleryEverywhere(gallery, {
    title: 'Moje fotogalerie',
    pages: ['index.html', 'strana1.html', 'strana2.html'],
    side: 160,
    cells: [
      { name: 'Dovolená u moře.jpg', caption: 'Dovolená u moře' },
      { name: 'Hory 01.JPG', caption: 'Hory: "výhled" & mlha' },
      { name: 'Kostel.jpg', caption: 'Kostel sv. Jakuba' },
      { name: 'Les.jpg', caption: 'Les za domem' },
      {
        name: 'Večer na náměstí.jpeg',
        caption: "Večer na náměstí, O'Brienova kavárna",
        label: "Večer na náměstí, O'Brienova ...",
      },
      { name: 'Zahrada.jpg', caption: 'Zahrada' },
      { name: "Zimní les #2 'a' 100%.jpg", caption: "Zimní les #2 'a' 100%" },
    ],
  });
});

test('static gallery shows file names, captions and the title as text, in the page and in the pop-up', async () => {
  // Each value would run alert() or read back as other text if it became markup or script where it is written.
  const title = 'T</title><script>alert(4)</script> & "Ž"';
  // Captions taken from the file names; an entity in a name must reach the address as written.
  const captionsOfNames = [
    { name: '<img src=x onerror=alert(1)>.jpg', caption: '<img src=x onerror=alert(1)>' },
    { name: 'Q&lt;b&gt; & "2" \'x\'.jpg', caption: 'Q&lt;b&gt; & "2" \'x\'' },
  ];
  // 200-pixel thumbnails cut labels after 37 bytes.
  const listedCaptions = [
    { name: 'a.jpg', caption: '</script><script>alert(3)</script>' },
    { name: 'b.jpg', caption: '&#39;);alert(6);(&#39;' },
    { name: 'c.jpg', caption: "' onload='alert(7)" },
    { name: 'd.jpg', caption: '</title><img src=x onerror=alert(8)>' },
    { name: 'e.jpg', caption: '\\\'); alert(9); //\\"); alert(10); //' },
    // Cut before it is escaped: no entity cut in half.
    {
      name: 'f.jpg',
      caption: 'Žluťoučký kůň úpěl ďábelské ódy <i>x&amp; 3',
      label: 'Žluťoučký kůň úpěl ďábelské ódy <i>x&...',
    },
  ];
  const cells = [...captionsOfNames, ...listedCaptions];
  const photos = path.join(work, 'payload-photos');
  fs.mkdirSync(photos);
  for (const cell of cells) fs.copyFileSync(path.join(SAMPLES, 'photos', 'Les.jpg'), path.join(photos, cell.name));
  const list = writeCaptionList(path.join(work, 'payload-captions.txt'),
    listedCaptions.map((c) => [c.name, c.caption]));
  const gallery = build('payloads', photos, [`nazev=${title}`, 'velikostnahledu=200'], list);
  await checkStaticGalleryEverywhere(gallery, { title, pages: ['index.html'], side: 200, cells });
});

test('PHP gallery: viewer, neighbours, rating form', async () => {
  const gallery = build('php', path.join(SAMPLES, 'photos'),
    ['php=1', 'dalsi=1', 'exif=1', 'diskuse=1', 'nahledypruchozi=1']);
  // Static pages as a real web server sends them (PHP's own server would call them UTF-8).
  fs.writeFileSync(path.join(work, 'router.php'),
    '<?php if (preg_match(\'/\\.html$/\', $_SERVER["SCRIPT_NAME"])) {' +
    ' header("Content-Type: text/html; charset=windows-1250"); readfile(".".$_SERVER["SCRIPT_NAME"]); return true; }' +
    ' return false;');
  const base = await serve(servers, 'php', (port) => ['-S', `127.0.0.1:${port}`, path.join(work, 'router.php')], gallery);
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.goto(base + 'index.html');
  await page.click('a[href*="uk=1&"]');
  await page.waitForURL(/zobrazg\.php/);
  await imagesSettled(page);
  const shown = async () => page.$eval('img[src^="./original/"]', (img) =>
    [decodeURIComponent(img.getAttribute('src')), img.naturalWidth > 0]);
  // A link followed: until the next page shows its photo, loaded (the page before has its own photo loaded).
  const follow = async (link, src) => {
    await page.click(link);
    await page.waitForFunction((expected) => {
      const img = document.querySelector('img[src^="./original/"]');
      return img && decodeURIComponent(img.getAttribute('src')) === expected && img.complete;
    }, src);
  };
  assert.deepEqual(await shown(), ['./original/hory 01.jpg', true]);
  assert.equal(await page.textContent('h3'), 'Hory: "výhled" & mlha');
  assert.match(await page.textContent('span:not(.ndiskuse)'), /Přístroj: Lumadrin Demo 1 Rozlišení:  1600 x 1067 Velikost:  \d+k Čas:  1\/500 sec Clona:  F11\.0 ISO:  100 Blesk:  No/);

  await follow('text=další', './original/kostel.jpg');
  assert.deepEqual(await shown(), ['./original/kostel.jpg', true]);
  assert.equal(await page.textContent('h3'), 'Kostel sv. Jakuba');
  await follow('text=předchozí', './original/hory 01.jpg');
  assert.deepEqual(await shown(), ['./original/hory 01.jpg', true]);
  assert.equal(await page.textContent('h3'), 'Hory: "výhled" & mlha');

  // An empty rating is stopped in the browser.
  let alert = null;
  page.once('dialog', (dialog) => { alert = dialog.message(); dialog.accept(); });
  await page.click('input[type=submit]');
  assert.equal(alert, 'Není nic napsáno !');
  assert.match(page.url(), /zobrazg\.php/);

  // Typing stops at the longest rating the script keeps.
  await page.focus('textarea[name=hodnoceni]');
  await page.keyboard.insertText('ž'.repeat(2500));
  assert.equal((await page.inputValue('textarea[name=hodnoceni]')).length, 2000);

  // The page for everyone: in Czech, the photos named, the rating box labelled; axe-core finds nothing serious.
  assert.equal(await page.getAttribute('html', 'lang'), 'cs');
  assert.equal(await page.getAttribute('img[src^="./original/"]', 'alt'), 'Hory: "výhled" & mlha');
  assert.equal(await page.textContent('label[for=hodnoceni]'), 'Vaše hodnocení');
  await page.addScriptTag({ path: AXE });
  const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const serious = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  assert.deepEqual(serious.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), []);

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

test('PHP gallery: a hostile title is only text in every PHP page', async () => {
  const title = '</title><img src=x onerror=alert(7)><script>alert(8)</script>\'"';
  const gallery = build('php-hostile', path.join(SAMPLES, 'photos'),
    ['php=1', 'dalsi=1', 'diskuse=1', `nazev=${title}`]);
  const base = await serve(servers, 'php', (port) => ['-S', `127.0.0.1:${port}`], gallery);
  const context = await browser.newContext();
  const page = await context.newPage();
  const dialogs = [];
  page.on('dialog', (dialog) => { dialogs.push(dialog.message()); dialog.dismiss(); });
  for (const script of ['zobrazg.php?uk=0&diskuse=1&dalsi=1', 'zobraz.php?uk=1', 'vlozit.php?uk=0&hodnoceni=']) {
    await page.goto(base + script);
    await page.waitForLoadState('load');
    assert.equal(await page.locator('img[src="x"]').count(), 0, script);
    if (!script.startsWith('zobraz.php')) assert.equal(await page.title(), title, script);
  }
  await page.goto(base + 'zobrazg.php?uk=0&diskuse=1');
  await page.fill('textarea[name=hodnoceni]', 'pěkné');
  await page.click('input[type=submit]');
  await page.waitForURL(/vlozit\.php/);
  assert.equal(await page.title(), title);
  assert.deepEqual(dialogs, []);
  await context.close();
});
