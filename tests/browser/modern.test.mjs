// The modern look opened in headless Chromium as a visitor would, over file:// and over HTTP: the grid at a
// phone's, a tablet's and a desktop's width, the viewer by keyboard, touch and its buttons, the link per photo
// with Back and Forward, and axe-core's accessibility rules.
// Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR; LUMADRIN_MODERN_FIXTURE names a ready modern gallery to check
// in place of one the program builds.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';
import { pathToFileURL } from 'node:url';
import { launchChromium, serve, serveStatic } from './support.mjs';

const require = createRequire(import.meta.url);
const AXE = require.resolve('axe-core/axe.min.js');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lumadrin-modern-'));
const servers = [];
let browser;
let gallery;
const bases = {};

// The sample photos, one with the characters that end or change an address, three to a page.
function buildGallery() {
  if (process.env.LUMADRIN_MODERN_FIXTURE) return process.env.LUMADRIN_MODERN_FIXTURE;
  const samples = path.join(process.env.LUMADRIN_SOURCE_DIR, 'samples');
  const photos = path.join(work, 'photos');
  fs.cpSync(path.join(samples, 'photos'), photos, { recursive: true });
  fs.copyFileSync(path.join(photos, 'Les.jpg'), path.join(photos, "Zimní les #2 'a' 100%.jpg"));
  const target = path.join(work, 'galerie');
  fs.mkdirSync(target);
  fs.closeSync(fs.openSync(path.join(work, 'none.ini'), 'a'));
  const args = ['build', '--quiet', '--settings', path.join(work, 'none.ini'),
    '--captions', path.join(samples, 'popisky.txt'), '--set', 'vzhled=moderni', '--set', 'radky=1',
    '--set', 'sloupce=3', photos, target];
  const result = spawnSync(process.env.LUMADRIN_CLI, args, { env: { ...process.env, LUMADRIN_HOME: work }, encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  return target;
}

before(async () => {
  gallery = buildGallery();
  bases.file = pathToFileURL(gallery + '/').href;
  bases.http = await serveStatic(servers, gallery);
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  for (const child of servers) child.kill();
  fs.rmSync(work, { recursive: true, force: true });
});

// A page at a width, DPR 2, that records every console error, script error, CSP violation and request that
// leaves the gallery's folder; done() asserts there were none.
async function openContext(base, { width = 1440, height = 900, touch = false, options = {} } = {}) {
  const context = await browser.newContext({
    viewport: { width, height }, deviceScaleFactor: 2, hasTouch: touch, isMobile: touch, ...options,
  });
  const problems = [];
  // The browser asks for /favicon.ico of a web server on its own; the pages name no icon.
  context.on('console', (m) => {
    if (m.type() === 'error' && !/favicon\.ico/.test(m.location().url)) problems.push(`console: ${m.text()}`);
  });
  context.on('weberror', (e) => problems.push(`error: ${e.error().message}`));
  context.on('request', (r) => { if (!r.url().startsWith(base)) problems.push(`request outside: ${r.url()}`); });
  context.on('response', (r) => { if (r.status() >= 400) problems.push(`${r.status()}: ${r.url()}`); });
  await context.addInitScript(() => document.addEventListener('securitypolicyviolation',
    (e) => console.error(`CSP: ${e.violatedDirective} ${e.blockedURI}`)));
  const page = await context.newPage();
  return {
    page,
    async done() {
      await context.close();
      assert.deepEqual(problems, []);
    },
  };
}

async function loaded(page) {
  await page.waitForFunction(() => [...document.images].every((i) => i.complete));
}

// The gallery's photos as fotografie.js lists them (the page itself loads it with the viewer).
const photos = (page) => page.evaluate(() => window.lumadrinGalerie?.fotografie ?? new Promise((done) => {
  const script = document.createElement('script');
  script.src = 'fotografie.js';
  script.onload = () => done(window.lumadrinGalerie.fotografie);
  document.head.append(script);
}));

// What the viewer shows, read from the page: null when closed.
function viewer(page) {
  return page.evaluate(() => {
    const root = document.querySelector('.pswp');
    if (!root || !window.pswp || window.pswp.isDestroying) return null;
    const slide = window.pswp.currSlide;
    const img = slide?.content?.element;
    return {
      index: window.pswp.currIndex,
      hash: location.hash,
      counter: root.querySelector('.pswp__pocitadlo').textContent,
      live: root.querySelector('.pswp__pocitadlo').getAttribute('aria-live'),
      caption: root.querySelector('.pswp__popis-text').textContent,
      exif: root.querySelector('.pswp__popis-exif').hidden ? null : root.querySelector('.pswp__popis-exif').textContent,
      focusInside: root.contains(document.activeElement),
      image: img && img.complete ? img.currentSrc : null,
      zoomed: slide ? slide.currZoomLevel > slide.zoomLevels.fit + 0.01 : false,
    };
  });
}

async function waitForPhoto(page, index) {
  await page.waitForFunction((i) => window.pswp && !window.pswp.isDestroying && window.pswp.opener.isOpen
    && window.pswp.currIndex === i && window.pswp.currSlide?.content?.element?.complete, index);
  return viewer(page);
}

async function waitClosed(page) {
  await page.waitForFunction(() => !document.querySelector('.pswp'));
}

// Until every animation and transition the page runs has reached its end (ones cut short count as ended).
async function animationsSettled(page) {
  await page.evaluate(() => Promise.allSettled(document.getAnimations()
    .filter((a) => a.effect?.getComputedTiming().endTime !== Infinity).map((a) => a.finished)));
}

// The page's clock, once paused, moves only by runFor(): no timer of the page (the viewer's 300 ms in which a
// second tap makes a double tap, the slideshow's 4 s) runs out because the machine happens to be slow. The clock
// starts at `start` and is paused a day later, further than any test runs, so pausing never goes back in time.
const DAY = 24 * 60 * 60 * 1000;
async function installClock(page) {
  const start = Date.now();
  await page.clock.install({ time: start });
  return { pause: () => page.clock.pauseAt(start + DAY) };
}

const hashOf = (photo) => '#' + encodeURIComponent(photo.soubor);

// Each page of the gallery, by following its page links from index.html.
async function pageNames(page, base) {
  await page.goto(base + 'index.html');
  const links = await page.$$eval('nav.strany a', (as) => as.map((a) => a.getAttribute('href')));
  return links.length ? links : ['index.html'];
}

// The widths and pixel densities of the screens visitors have: the grid fills the page (two columns at least on
// a phone), no thumbnail is shown larger than its pixels (unless the photo has no more), the first row loads at
// once, and the page links stay a short row.
for (const width of [360, 390, 768, 1024, 1440, 1920]) {
  test(`grid at ${width} px, DPR 1 and 2, over file:// and HTTP: fills the page, sharp thumbnails`, async () => {
    for (const dpr of [1, 2]) {
      for (const base of [bases.file, bases.http]) {
        const where = `${width} px DPR ${dpr} ${base.slice(0, 4)}`;
        const { page, done } = await openContext(base, { width, touch: width < 480, options: { deviceScaleFactor: dpr } });
        for (const file of await pageNames(page, base)) {
          await page.goto(base + file);
          await page.evaluate(() => window.scrollTo(0, document.body.scrollHeight));
          await loaded(page);
          const m = await page.evaluate(async () => {
            const grid = document.querySelector('.mrizka:not(.alba)');
            const style = getComputedStyle(grid);
            const tracks = style.gridTemplateColumns.split(' ').map(parseFloat);
            const content = grid.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
            return {
              scroll: document.documentElement.scrollWidth - document.documentElement.clientWidth,
              columns: tracks.length,
              filled: (tracks.reduce((a, b) => a + b, 0) + parseFloat(style.columnGap) * (tracks.length - 1)) / content,
              pageLinks: document.querySelectorAll('nav.strany')[0]?.querySelectorAll('a').length ?? 0,
              viewerLoaded: performance.getEntriesByType('resource').some((r) => /(photoswipe[^/]*|fotografie)\.js$/.test(r.name)),
              // The pixels of the file shown (an image picked from a srcset reports its size in CSS px): the
              // square a thumbnail shows is the shorter side.
              thumbs: await Promise.all([...document.querySelectorAll('a.foto img')].map((i) => new Promise((done) => {
                const file = new Image();
                const about = {
                  src: i.currentSrc, largest: (i.srcset || i.src).split(',').pop().trim().split(' ')[0],
                  shown: i.getBoundingClientRect().width, loading: i.loading, priority: i.getAttribute('fetchpriority'),
                };
                file.onload = () => done({ ...about, natural: Math.min(file.naturalWidth, file.naturalHeight) });
                file.onerror = () => done({ ...about, natural: 0 });
                file.src = i.currentSrc;
              }))),
            };
          });
          assert.equal(m.scroll, 0, `${where} ${file}: sideways scroll`);
          assert.ok(m.columns >= 2, `${where} ${file}: ${m.columns} columns`);
          assert.ok(m.filled >= 0.9, `${where} ${file}: the grid fills ${m.filled} of the page`);
          assert.ok(m.pageLinks <= 12, `${where} ${file}: ${m.pageLinks} page links`);
          assert.ok(!m.viewerLoaded, `${where} ${file}: the viewer's code loaded before a photo was opened`);
          assert.ok(m.thumbs.length > 0);
          assert.equal(m.thumbs[0].loading, 'eager');
          assert.equal(m.thumbs[0].priority, 'high');
          for (const t of m.thumbs) {
            const own = decodeURI(t.src).endsWith(decodeURI(t.largest));
            assert.ok(t.natural >= Math.floor(t.shown * dpr) || own,
              `${where} ${file}: ${t.src} of ${t.natural} px shown at ${t.shown} CSS px`);
          }
        }
        await done();
      }
    }
  });
}

test('viewer by keyboard: opens at the thumbnail, walks the whole gallery, Escape gives the focus back', async () => {
  for (const base of [bases.file, bases.http]) {
    const { page, done } = await openContext(base);
    await page.goto(base + 'index.html');
    await loaded(page);
    const all = await photos(page);
    const thumbs = await page.$$eval('a.foto', (as) => as.map((a) => Number(a.dataset.cislo)));
    const first = thumbs[thumbs.length - 1];  // the last on the page: the next one is on another page
    await page.focus(`a.foto[data-cislo="${first}"]`);
    await page.keyboard.press('Enter');
    let shown = await waitForPhoto(page, first);
    const check = (s, i) => {
      assert.equal(s.hash, hashOf(all[i]));
      assert.equal(s.counter, `${i + 1} / ${all.length}`);
      assert.equal(s.live, 'polite');
      assert.equal(s.caption, all[i].popis);
      assert.equal(s.exif, all[i].exif ? all[i].exif : null);
      assert.ok(s.focusInside, 'focus in the viewer');
      // The large photo from its srcset: at DPR 2 the biggest source.
      const sources = all[i].srcset.split(',').map((e) => e.trim().split(' ')[0]);
      assert.ok(decodeURI(s.image).endsWith(decodeURI(sources[sources.length - 1])), `${s.image} of ${all[i].srcset}`);
    };
    check(shown, first);
    for (let i = first + 1; i < all.length; i++) {
      await page.keyboard.press('ArrowRight');
      check(await waitForPhoto(page, i), i);
    }
    await page.keyboard.press('ArrowRight');  // the last photo stays
    await page.keyboard.press('ArrowLeft');
    check(await waitForPhoto(page, all.length - 2), all.length - 2);
    // Tab keeps the focus inside; the buttons are reached by it.
    const labels = [];
    for (let i = 0; i < 12; i++) {
      await page.keyboard.press('Tab');
      shown = await viewer(page);
      assert.ok(shown.focusInside, 'Tab left the viewer');
      labels.push(await page.evaluate(() => document.activeElement.getAttribute('aria-label')));
    }
    for (const label of ['Zavřít (Esc)', 'Spustit prezentaci', 'Předchozí', 'Další', 'Zkopírovat odkaz na fotografii',
      'Stáhnout fotografii', 'Popis fotografie']) {
      assert.ok(labels.includes(label), `${label} among ${labels}`);
    }
    await page.keyboard.press('Escape');
    await waitClosed(page);
    assert.equal(await page.evaluate(() => location.hash), '');
    assert.equal(await page.evaluate(() => document.activeElement.dataset.cislo), String(first));
    await done();
  }
});

test('viewer extras: copy link, download of the largest image, ? for the keys', async () => {
  const { page, done } = await openContext(bases.http, { options: { permissions: ['clipboard-read', 'clipboard-write'] } });
  await page.goto(bases.http + 'index.html');
  await loaded(page);
  const all = await photos(page);
  await page.click('a.foto[data-cislo="1"]');
  await waitForPhoto(page, 1);
  await page.click('.pswp__button--odkaz');
  await page.waitForFunction(() => document.querySelector('.pswp__oznameni').textContent !== '');
  assert.equal(await page.locator('.pswp__oznameni').innerText(), 'Odkaz je zkopírován.');
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), bases.http + 'index.html' + hashOf(all[1]));
  // The download is the largest image, named as the photo.
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('.pswp__button--stahnout')]);
  const largest = all[1].srcset.split(',').pop().trim().split(' ')[0];
  assert.equal(decodeURI(download.url()), decodeURI(bases.http + largest));
  assert.equal(download.suggestedFilename(), all[1].soubor);
  // ? shows the keys, Escape hides them, a second Escape closes the viewer.
  await page.keyboard.press('?');
  assert.ok(await page.locator('.pswp__napoveda').isVisible());
  await page.keyboard.press('Escape');
  assert.ok(!(await page.locator('.pswp__napoveda').isVisible()));
  assert.ok(await viewer(page), 'the viewer stays open');
  await page.keyboard.press('Escape');
  await waitClosed(page);
  await done();
});

test('link per photo: any page opens at it; Back and Forward walk the photos; Back past the first closes', async () => {
  for (const base of [bases.file, bases.http]) {
    const { page, done } = await openContext(base);
    const names = await pageNames(page, base);
    const all = await photos(page);
    // A link to the last photo on the first page of the gallery, and to the first photo on the last page.
    for (const [file, index] of [[names[0], all.length - 1], [names[names.length - 1], 0]]) {
      await page.goto(base + file + hashOf(all[index]));
      assert.equal((await waitForPhoto(page, index)).hash, hashOf(all[index]));
      await page.keyboard.press('Escape');
      await waitClosed(page);
      assert.equal(await page.evaluate(() => location.hash), '');
    }

    await page.goto(base + 'index.html');
    await loaded(page);
    await page.click('a.foto[data-cislo="0"]');
    await waitForPhoto(page, 0);
    await page.keyboard.press('ArrowRight');
    await waitForPhoto(page, 1);
    await page.keyboard.press('ArrowRight');
    await waitForPhoto(page, 2);
    await page.goBack();
    assert.equal((await waitForPhoto(page, 1)).hash, hashOf(all[1]));
    await page.goBack();
    await waitForPhoto(page, 0);
    await page.goBack();
    await waitClosed(page);
    assert.equal(await page.evaluate(() => location.hash), '');
    await page.goForward();
    await waitForPhoto(page, 0);
    await page.goForward();
    await waitForPhoto(page, 1);
    // Closing goes back to the address the viewer was opened from, so Back then leaves the gallery page.
    await page.click('.pswp__button--close');
    await waitClosed(page);
    assert.equal(await page.evaluate(() => location.hash), '');
    assert.ok(page.url().endsWith('index.html'), page.url());
    await done();
  }
});

// Touch points through the DevTools protocol: playwright's touchscreen knows single taps only.
async function touch(page, cdp, type, points) {
  await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

async function pinch(page, cdp, cx, cy, from, to) {
  await touch(page, cdp, 'touchStart', [[cx - from, cy], [cx + from, cy]]);
  for (let s = 1; s <= 10; s++) {
    const d = from + ((to - from) * s) / 10;
    await touch(page, cdp, 'touchMove', [[cx - d, cy], [cx + d, cy]]);
  }
  await touch(page, cdp, 'touchEnd', []);
}

test('viewer by touch on a phone: swipe, double-tap zoom and pinch zoom', async () => {
  const { page, done } = await openContext(bases.http, { width: 390, height: 844, touch: true });
  const clock = await installClock(page);
  const cdp = await page.context().newCDPSession(page);
  await page.goto(bases.http + 'index.html');
  await loaded(page);
  await page.tap('a.foto[data-cislo="0"]');
  await waitForPhoto(page, 0);
  const swipe = async (fromX, toX) => {
    await touch(page, cdp, 'touchStart', [[fromX, 400]]);
    for (let s = 1; s <= 8; s++) await touch(page, cdp, 'touchMove', [[fromX + ((toX - fromX) * s) / 8, 400]]);
    await touch(page, cdp, 'touchEnd', []);
  };
  await swipe(330, 60);
  await waitForPhoto(page, 1);
  await swipe(60, 330);
  await waitForPhoto(page, 0);
  // The swipe's spring has come to rest: a tap while the strip is still moving only stops it.
  await page.waitForFunction(() => window.pswp.animations.activeAnimations.length === 0
    && !window.pswp.mainScroll.isShifted());

  // Two taps are one double tap only within the viewer's window for a second tap: the paused clock keeps them in
  // it however long the machine takes between them; a second later of the page's time the zoom has ended.
  await clock.pause();
  const doubleTap = async () => {
    await page.touchscreen.tap(195, 400);
    await page.touchscreen.tap(195, 400);
    await page.clock.runFor(1000);
  };
  await doubleTap();
  await page.waitForFunction(() => window.pswp.currSlide.currZoomLevel > window.pswp.currSlide.zoomLevels.fit);
  await doubleTap();
  await page.waitForFunction(() => Math.abs(window.pswp.currSlide.currZoomLevel - window.pswp.currSlide.zoomLevels.fit) < 0.01);

  // A pinch is drawn frame by frame: the page's time flows again.
  await page.clock.resume();
  await pinch(page, cdp, 195, 400, 30, 150);
  await page.waitForFunction(() => window.pswp.currSlide.currZoomLevel > window.pswp.currSlide.zoomLevels.fit * 1.5);
  await done();
});

test('fullscreen button, and the slideshow: a photo every 4 s, paused by any key, stopped at the last photo', async () => {
  const { page, done } = await openContext(bases.file);
  const clock = await installClock(page);
  await page.goto(bases.file + 'index.html');
  await loaded(page);
  const all = await photos(page);
  await page.click('a.foto[data-cislo="0"]');
  await waitForPhoto(page, 0);

  const full = page.locator('.pswp__button--cela-obrazovka');
  await full.click();
  await page.waitForFunction(() => document.fullscreenElement !== null);
  await page.waitForFunction(() => document.querySelector('.pswp__button--cela-obrazovka').title === 'Ukončit celou obrazovku');
  await full.click();
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.waitForFunction(() => document.querySelector('.pswp__button--cela-obrazovka').title === 'Celá obrazovka');

  // From here on the page's time moves only as far as the test says: 3.9 s are less than 4 s however slow the
  // machine.
  await clock.pause();
  const play = page.locator('.pswp__button--prezentace');
  await play.click();
  assert.equal(await play.getAttribute('aria-pressed'), 'true');
  assert.equal(await play.getAttribute('aria-label'), 'Zastavit prezentaci');
  await page.clock.runFor(3900);
  assert.equal((await viewer(page)).index, 0);
  await page.clock.runFor(200);
  await waitForPhoto(page, 1);
  await page.keyboard.press('Shift');  // any key pauses
  assert.equal(await play.getAttribute('aria-pressed'), 'false');
  await page.clock.runFor(10000);
  assert.equal((await viewer(page)).index, 1);

  await play.click();
  await page.clock.runFor(4000 * all.length);
  await waitForPhoto(page, all.length - 1);
  assert.equal(await play.getAttribute('aria-pressed'), 'false', 'stopped at the last photo');
  // The closing animation runs on the page's timers.
  await page.clock.resume();
  await page.click('.pswp__button--close');
  await waitClosed(page);
  // The slideshow's moves replace the address: Back leaves the page as it was before the viewer opened.
  assert.equal(await page.evaluate(() => location.hash), '');
  await done();
});

test('axe-core finds no serious or critical violation on the index and in the open viewer', async () => {
  for (const width of [360, 1440]) {
    // axe is injected as a script of the test, which the pages' policy would refuse.
    const { page, done } = await openContext(bases.http, { width, touch: width < 480, options: { bypassCSP: true } });
    await page.goto(bases.http + 'index.html');
    await loaded(page);
    await page.addScriptTag({ path: AXE });
    const serious = async (where) => {
      const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
      const bad = result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
      assert.deepEqual(bad.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), [],
        `${where} at ${width} px`);
    };
    await serious('index');
    await page.click('a.foto[data-cislo="0"]');
    await waitForPhoto(page, 0);
    await animationsSettled(page);  // the opening fade: colours are checked as they end up
    await serious('open viewer');
    await done();
  }
});

// The policy every page of the modern look declares, word for word: only the gallery's own files, no inline
// script or style, no plugins, no <base>, forms only to the gallery.
const POLICY = "default-src 'self'; img-src 'self'; script-src 'self'; style-src 'self'; connect-src 'self'; "
  + "object-src 'none'; base-uri 'none'; form-action 'self'";

// What an attacker who got markup into a page would add: an inline script, an inline style sheet and a style
// attribute. Each leaves a mark if it takes effect.
const PLANTED = '<script>window.plantedScript = "ran";</script>'
  + '<style>#planted { color: rgb(1, 2, 3) }</style><p id="planted">x</p>'
  + '<p id="planted-attr" style="color: rgb(4, 5, 6)">y</p>';

test('Content-Security-Policy: each page declares the policy first; Chromium refuses inline script and style', async () => {
  const pages = fs.readdirSync(gallery).filter((f) => f.endsWith('.html'));
  assert.ok(pages.includes('index.html') && pages.length > 1, `${pages}`);
  for (const base of [bases.file, bases.http]) {
    const { page, done } = await openContext(base);
    for (const file of pages) {
      await page.goto(base + file);
      const declared = await page.evaluate(() => {
        const metas = [...document.querySelectorAll('meta[http-equiv="content-security-policy" i]')];
        // A policy in a <meta> covers only what comes after it.
        const first = metas.length > 0 && [...document.querySelectorAll('script, style, link')]
          .every((e) => metas[0].compareDocumentPosition(e) & Node.DOCUMENT_POSITION_FOLLOWING);
        return { policies: metas.map((m) => m.content), first, inHead: metas.every((m) => m.parentElement === document.head) };
      });
      assert.deepEqual(declared, { policies: [POLICY], first: true, inHead: true }, file);
    }
    await done();
  }

  // A copy of the gallery with index.html planted, once as written and once without its policy: the plants
  // take effect without the policy, so under it they are refused by the policy and by nothing else.
  const copy = path.join(work, 'csp');
  fs.cpSync(gallery, copy, { recursive: true });
  const index = fs.readFileSync(path.join(gallery, 'index.html'), 'utf8');
  assert.ok(index.includes('</body>'));
  const planted = index.replace('</body>', PLANTED + '</body>');
  const unprotected = planted.replace(/<meta http-equiv="Content-Security-Policy" content="[^"]*">/, '');
  assert.notEqual(unprotected, planted);
  fs.writeFileSync(path.join(copy, 'planted.html'), planted);
  fs.writeFileSync(path.join(copy, 'unprotected.html'), unprotected);
  const copyBases = [pathToFileURL(copy + '/').href, await serveStatic(servers, copy)];

  for (const base of copyBases) {
    for (const [file, policy] of [['unprotected.html', false], ['planted.html', true]]) {
      const context = await browser.newContext();
      await context.addInitScript(() => {
        window.violations = [];
        document.addEventListener('securitypolicyviolation', (e) => window.violations.push(
          { directive: e.effectiveDirective, blocked: e.blockedURI, disposition: e.disposition }));
      });
      const page = await context.newPage();
      await page.goto(base + file);
      // The gallery's own script and style sheets run under the policy as without it.
      await loaded(page);
      const where = `${file} from ${base}`;
      const seen = await page.evaluate(() => ({
        script: window.plantedScript ?? null,
        style: getComputedStyle(document.getElementById('planted')).color,
        attribute: getComputedStyle(document.getElementById('planted-attr')).color,
        ownStyle: getComputedStyle(document.querySelector('.mrizka')).display,
        violations: window.violations.map((v) => `${v.disposition} ${v.directive} ${v.blocked}`).sort(),
      }));
      assert.equal(seen.ownStyle, 'grid', where);
      if (policy) {
        assert.equal(seen.script, null, where);
        assert.notEqual(seen.style, 'rgb(1, 2, 3)', where);
        assert.notEqual(seen.attribute, 'rgb(4, 5, 6)', where);
        // Each refusal is reported to the page as well (in a task of its own: it may come after the load).
        const reported = await page.waitForFunction(() => window.violations.length >= 3 && window.violations
          .map((v) => `${v.disposition} ${v.directive} ${v.blocked}`).sort());
        assert.deepEqual(await reported.jsonValue(),
          ['enforce script-src-elem inline', 'enforce style-src-attr inline', 'enforce style-src-elem inline'], where);
      } else {
        assert.deepEqual(seen, {
          script: 'ran', style: 'rgb(1, 2, 3)', attribute: 'rgb(4, 5, 6)', ownStyle: 'grid', violations: [],
        }, where);
      }
      await context.close();
    }
  }
});

// The PHP gallery in the modern look on PHP's server: the viewer counts the view of the photo it shows, shows
// its ratings as text, and a rating sent from its form appears under the photo, Czech letters and all.
test('PHP gallery: the viewer shows the views and ratings of its photo and sends a rating', async () => {
  const samples = path.join(process.env.LUMADRIN_SOURCE_DIR, 'samples');
  const target = path.join(work, 'php');
  fs.mkdirSync(target);
  const result = spawnSync(process.env.LUMADRIN_CLI, ['build', '--quiet', '--settings', path.join(work, 'none.ini'),
    '--captions', path.join(samples, 'popisky.txt'), '--set', 'vzhled=moderni', '--set', 'php=1',
    '--set', 'diskuse=1', path.join(samples, 'photos'), target],
  { env: { ...process.env, LUMADRIN_HOME: work }, encoding: 'utf8' });
  assert.equal(result.status, 0, result.stderr);
  const base = await serve(servers, 'php', (port) => ['-S', `127.0.0.1:${port}`, '-t', target]);
  // axe is injected as a script of the test, which the pages' policy would refuse.
  const { page, done } = await openContext(base, { width: 1440, options: { bypassCSP: true } });
  await page.goto(base + 'index.html#' + encodeURIComponent('dovolená u moře.jpg'));
  await waitForPhoto(page, 0);
  assert.equal((await viewer(page)).caption, 'Dovolená u moře');
  await page.waitForFunction(() => /1×/.test(document.querySelector('.udaje-zobrazeno')?.textContent ?? ''));
  const rating = 'Krásný výhled <b>moře</b> & písek';
  await page.fill('.udaje-formular textarea', rating);
  await page.click('.udaje-odeslat');
  await page.waitForFunction((text) => [...document.querySelectorAll('.udaje-text')].some((e) => e.textContent === text),
    rating);
  assert.equal(await page.$$eval('.udaje-hodnoceni b', (b) => b.length), 0, 'a rating is text, never markup');
  // The visitor is told, and so is a screen reader: the message stands in a live region.
  assert.equal(await page.textContent('.udaje-zprava'), 'Vaše hodnocení bylo odesláno');
  assert.equal(await page.getAttribute('.udaje-zprava', 'role'), 'status');
  assert.ok(await page.isVisible('.udaje-zprava'));
  // The open viewer with its rating panel: axe-core finds nothing serious.
  await animationsSettled(page);
  await page.addScriptTag({ path: AXE });
  const axe = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
  const serious = axe.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical');
  assert.deepEqual(serious.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`), []);
  // Sending a rating is no new view; the next photo has its own count and no rating.
  assert.match(await page.textContent('.udaje-zobrazeno'), /1×/);
  await page.keyboard.press('Escape');
  await waitClosed(page);
  await page.click('a.foto[data-cislo="1"]');
  await waitForPhoto(page, 1);
  await page.waitForFunction(() => /1×/.test(document.querySelector('.udaje-zobrazeno')?.textContent ?? ''));
  assert.equal(await page.$$eval('.udaje-text', (t) => t.length), 0);
  await done();
});
