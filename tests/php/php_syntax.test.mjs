// Every PHP script of a generated gallery passes the syntax check (php -l) of each PHP release from 7.0 on,
// run as the WebAssembly builds of PHP that the npm package @php-wasm/node carries (the real-server tests run
// the scripts on the machine's PHP 8.2). The galleries between them give every optional line of the scripts, in
// both looks.
// Environment: LUMADRIN_CLI, LUMADRIN_SOURCE_DIR.
import { after, test } from 'node:test';
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { loadNodeRuntime } from '@php-wasm/node';
import { PHP, SupportedPHPVersions } from '@php-wasm/universal';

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

// php -n -l FILE in a fresh runtime of that release; its exit status (PHP prints the verdict itself). A parse
// error ends the runtime with a thrown exit status; otherwise it is ended here, or it would keep the test
// process alive.
async function lint(version, file) {
  const php = new PHP(await loadNodeRuntime(version));
  php.writeFile('/script.php', fs.readFileSync(file));
  let status;
  try {
    status = await php.cli(['php', '-n', '-l', '/script.php']);
  } catch (error) {
    if (typeof error?.status !== 'number') throw error;
    status = error.status || 255;
  }
  try {
    php.exit();
  } catch {
    // already ended by the parse error
  }
  return status;
}

const versions = SupportedPHPVersions.filter((v) => Number(v.split('.')[0]) >= 7).reverse();

test('the releases checked reach from PHP 7.0 to 8.x', () => {
  assert.equal(versions[0], '7.0');
  assert.match(versions.at(-1), /^8\./);
});

test('every generated script parses on every PHP release from 7.0 on', async () => {
  const files = Object.entries(GALLERIES).flatMap(([name, settings]) => buildScripts(name, settings));
  const failed = [];
  for (const version of versions) {
    for (const file of files) {
      if ((await lint(version, file)) !== 0) failed.push(`PHP ${version}: ${path.relative(work, file)}`);
    }
  }
  assert.deepEqual(failed, []);
});

test('the check finds what an older release cannot parse', async () => {
  const newer = path.join(work, 'newer.php');
  fs.writeFileSync(newer, '<?php\n$a ??= 1;\n');  // PHP 7.4 syntax
  assert.notEqual(await lint('7.0', newer), 0);
  assert.equal(await lint('7.4', newer), 0);
});
