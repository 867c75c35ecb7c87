// A gallery of a folder tree (alba on) opened in headless Chromium as a visitor would, in both looks, from
// the disk and over HTTP: from the top page down the album pages to a photo, and back up by the path links.
// Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { launchChromium, serveStatic } from './support.mjs';

const AXE = createRequire(import.meta.url).resolve('axe-core/axe.min.js');

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lumadrin-albums-'));
const servers = [];
let browser;

// Fotky/{Kostel.jpg, 2025/{Dovolená u moře/…, Vánoce/…}}: an album of photos, an album of albums.
function buildTree(look) {
  const photos = path.join(process.env.LUMADRIN_SOURCE_DIR, 'samples', 'photos');
  const tree = path.join(work, 'Fotky');
  if (!fs.existsSync(tree)) {
    for (const [folder, files] of [['', ['Kostel.jpg']], ['2025/Dovolená u moře', ['Dovolená u moře.jpg', 'Zahrada.jpg']],
      ['2025/Vánoce', ['Večer na náměstí.jpeg']]]) {
      fs.mkdirSync(path.join(tree, folder), { recursive: true });
      for (const file of files) fs.copyFileSync(path.join(photos, file), path.join(tree, folder, file));
    }
  }
  const target = path.join(work, look);
  fs.mkdirSync(target);
  fs.closeSync(fs.openSync(path.join(work, 'none.ini'), 'a'));
  const result = spawnSync(process.env.LUMADRIN_CLI, ['build', '--quiet', '--settings', path.join(work, 'none.ini'),
    '--set', 'alba=1', '--set', `vzhled=${look}`, tree, target],
  { env: { ...process.env, LUMADRIN_HOME: work }, encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return target;
}

before(async () => {
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  for (const child of servers) child.kill();
  fs.rmSync(work, { recursive: true, force: true });
});

for (const look of ['klasicky', 'moderni']) {
  test(`${look}: from the top page down to a photo and back by the path links`, async () => {
    const target = buildTree(look);
    const http = await serveStatic(servers, target);
    for (const base of [pathToFileURL(target + '/').href, http]) {
      const context = await browser.newContext({ viewport: { width: 1024, height: 800 }, deviceScaleFactor: 2 });
      const problems = [];
      context.on('response', (r) => { if (r.status() >= 400 && !/favicon/.test(r.url())) problems.push(`${r.status()} ${r.url()}`); });
      context.on('requestfailed', (r) => problems.push(`failed ${r.url()}`));
      const page = await context.newPage();
      await page.goto(base + 'index.html');
      if (look === 'moderni') {
        // An album's cover, like a thumbnail, is never shown larger than the pixels of its file.
        await page.waitForFunction(() => [...document.images].every((i) => i.complete && i.naturalWidth > 0));
        const covers = await page.evaluate(() => Promise.all([...document.querySelectorAll('.obal img')].map((i) =>
          new Promise((done) => {
            const file = new Image();
            file.onload = () => done({ src: i.currentSrc, natural: Math.min(file.naturalWidth, file.naturalHeight),
              shown: i.getBoundingClientRect().width });
            file.src = i.currentSrc;
          }))));
        assert.ok(covers.length > 0);
        for (const c of covers) assert.ok(c.natural >= Math.floor(c.shown * 2), `${c.src}: ${c.natural} px shown at ${c.shown}`);
      }
      // The top lists its album with a cover that loads, then its own photo.
      await page.getByRole('link', { name: '2025' }).first().click();
      await page.waitForURL(/2025\/index\.html$/);
      if (look === 'moderni' && base.startsWith('http')) {
        // An album of albums passes axe-core's rules as the pages of photos do (axe is the test's own script,
        // which the pages' policy would refuse: it is checked in a context that bypasses it).
        const checked = await browser.newContext({ bypassCSP: true });
        const axePage = await checked.newPage();
        await axePage.goto(page.url());
        await axePage.addScriptTag({ path: AXE });
        const result = await axePage.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
        const bad = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
        assert.deepEqual(bad.map((v) => v.id), []);
        await checked.close();
      }
      await page.getByRole('link', { name: /Dovolená u moře/ }).first().click();
      await page.waitForURL(/Dovolen/);
      if (look === 'moderni') {
        // The album is named by its own title: in the tab and in the heading.
        assert.equal(await page.title(), 'Dovolená u moře – Moje fotogalerie');
        assert.equal(await page.locator('h1').innerText(), 'Dovolená u moře');
      }
      // Every picture of the album page loads.
      await page.waitForFunction(() => [...document.images].every((i) => i.complete && i.naturalWidth > 0));
      // A photo of the album opens: the pop-up window of the classic look, the viewer of the modern one.
      if (look === 'moderni') {
        await page.waitForFunction(() => [...document.images].every((i) => i.complete));
        await page.click('a.foto[data-cislo="0"]');
        await page.waitForFunction(() => window.pswp?.opener?.isOpen && window.pswp.currSlide?.content?.element?.complete);
        assert.match(decodeURIComponent(await page.evaluate(() => location.hash)), /dovolená u moře\.jpg/);
        // The photo's place in its album.
        assert.equal(await page.locator('.pswp__pocitadlo').innerText(), '1 / 2 · Dovolená u moře');
        await page.keyboard.press('Escape');
        await page.waitForFunction(() => !document.querySelector('.pswp'));
      } else {
        const [popup] = await Promise.all([page.waitForEvent('popup'), page.click('a[onclick] >> nth=0')]);
        // The pop-up writes its page itself: its picture loads after the page's load event.
        await popup.waitForFunction(() => document.images[0]?.complete && document.images[0].naturalWidth > 0);
        await popup.close();
      }
      // Back up by the path: "Fotky › 2025 › Dovolená u moře" (the modern look's top is the gallery's title).
      await page.getByRole('link', { name: '2025', exact: true }).first().click();
      await page.waitForURL(/2025\/index\.html$/);
      await page.getByRole('link', { name: look === 'moderni' ? 'Moje fotogalerie' : 'Fotky', exact: true }).click();
      await page.waitForURL((url) => /\/index\.html$/.test(url.pathname) && !/2025/.test(url.pathname));
      assert.ok(await page.locator('a[href="2025/index.html"]').count() > 0);
      await context.close();
      assert.deepEqual(problems, [], base);
    }
  });
}
