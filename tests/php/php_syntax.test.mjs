// Every PHP script of a generated gallery passes the syntax check (php -l) of each PHP release from 7.0 on,
// run as the WebAssembly builds of PHP that the npm package @php-wasm/node carries (the real-server tests run
// the scripts on the machine's PHP 8.2). The galleries between them give every optional line of the scripts, in
// both looks. Each release is loaded once and checks every script (php_syntax_check.mjs); two releases at a time
// are checked in worker threads.
// Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { Worker } from 'node:worker_threads';
import { SupportedPHPVersions } from '@php-wasm/universal';
import { lint, release } from './php_syntax_check.mjs';

const CLI = process.env.LUMADRIN_CLI;
const PHOTOS = path.join(process.env.LUMADRIN_SOURCE_DIR, 'samples', 'photos');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'lumadrin-php-syntax-'));
after(() => fs.rmSync(work, { recursive: true, force: true }));

const GALLERIES = {
  plain: ['php=1'],
  everything: ['php=1', 'dalsi=1', 'exif=1', 'diskuse=1', 'nahledypruchozi=1', 'nazevgalerie=0', 'nazevobrazku=0',
    'email=majitel@example.cz'],
  modern: ['php=1', 'dalsi=1', 'exif=1', 'diskuse=1', 'nahledypruchozi=1', 'vzhled=moderni', 'email=majitel@example.cz'],
  // A folder tree: the moderation page at its top lists the albums below.
  albums: ['php=1', 'diskuse=1', 'alba=1'],
};
const SCRIPTS = {
  plain: ['vlozit.php', 'zobraz.php', 'zobrazg.php'],
  everything: ['sprava.php', 'vlozit.php', 'zobraz.php', 'zobrazg.php'],
  modern: ['sprava.php', 'udaje.php', 'vlozit.php', 'zobraz.php', 'zobrazg.php'],
  albums: ['sprava.php', 'vlozit.php', 'zobraz.php', 'zobrazg.php'],
};
// The moderation page is written only with a password.
const PASSWORD_FILE = path.join(work, 'heslo.txt');
fs.writeFileSync(PASSWORD_FILE, 'správce\n');

// The sample photos with two of them in albums below, one of those with a Czech name.
function albumTree() {
  const tree = path.join(work, 'fotky');
  for (const [album, photo] of [['', 'Kostel.jpg'], ['Léto u moře', 'Les.jpg'], ['Léto u moře/Žďár', 'Kostel.jpg']]) {
    fs.mkdirSync(path.join(tree, album), { recursive: true });
    fs.copyFileSync(path.join(PHOTOS, photo), path.join(tree, album, photo));
  }
  return tree;
}

function buildScripts(name, settings) {
  const target = path.join(work, name);
  fs.mkdirSync(target);
  fs.closeSync(fs.openSync(path.join(work, 'none.ini'), 'a'));  // an empty settings file: every default
  const args = ['build', '--quiet', '--settings', path.join(work, 'none.ini')];
  if (name !== 'plain') args.push('--admin-password-file', PASSWORD_FILE);
  for (const s of settings) args.push('--set', s);
  const source = name === 'albums' ? albumTree() : PHOTOS;
  const result = spawnSync(CLI, [...args, source, target], { env: { ...process.env, LUMADRIN_HOME: work } });
  assert.equal(result.status, 0, String(result.stderr));
  const scripts = fs.readdirSync(target).filter((f) => f.endsWith('.php') && !f.startsWith('.')).sort();
  assert.deepEqual(scripts, SCRIPTS[name]);
  // The private files are PHP too: their first line must parse everywhere (one of each kind).
  const privateFiles = ['.lumadrin-zaznam.php', '.lumadrin-alba.php', 'diskuse/klic.php', 'diskuse/kostel_2ejpg.php']
    .filter((f) => fs.existsSync(path.join(target, f)));
  return [...scripts, ...privateFiles].map((script) => path.join(target, script));
}

const versions = SupportedPHPVersions.filter((v) => Number(v.split('.')[0]) >= 7).reverse();

test('the releases checked reach from PHP 7.0 to 8.x', () => {
  assert.equal(versions[0], '7.0');
  assert.match(versions.at(-1), /^8\./);
});

test('every generated script parses on every PHP release from 7.0 on', async () => {
  const files = Object.entries(GALLERIES).flatMap(([name, settings]) => buildScripts(name, settings));
  // Two threads, as a runtime keeps one core busy; each takes every other release.
  const threads = Math.min(2, os.availableParallelism());
  const failed = await Promise.all(Array.from({ length: threads }, (_, thread) => {
    const worker = new Worker(new URL('./php_syntax_check.mjs', import.meta.url),
      { workerData: { versions: versions.filter((_, i) => i % threads === thread), files } });
    return new Promise((resolve, reject) => {
      worker.once('message', resolve);
      worker.once('error', reject);
      worker.once('exit', (status) => reject(new Error(`a check thread ended (status ${status}) without its answer`)));
    });
  }));
  assert.deepEqual(failed.flat().map((failure) => failure.replaceAll(`${work}${path.sep}`, '')), []);
});

test('the check finds what an older release cannot parse, and what no release compiles', async () => {
  const write = (name, text) => {
    fs.writeFileSync(path.join(work, name), text);
    return path.join(work, name);
  };
  const newer = write('newer.php', '<?php\n$a ??= 1;\n');  // PHP 7.4 syntax
  // Parsed, yet refused by the compiler, as php -l refuses it; and a script that would end its request at once.
  const uncompilable = write('uncompilable.php', '<?php\n$a = [];\n$b = $a[];\n');
  const ending = write('ending.php', '<?php exit(3); ?>\n<?php function f() {}\n');
  for (const [version, newerParses] of [['7.0', false], ['7.4', true], [versions.at(-1), true]]) {
    const php = await release(version);
    assert.equal(await lint(php, newer) === '', newerParses, `PHP ${version}`);
    assert.match(await lint(php, uncompilable), /Cannot use \[\] for reading/, `PHP ${version}`);
    assert.equal(await lint(php, ending), '', `PHP ${version}`);
    php.exit();
  }
});
