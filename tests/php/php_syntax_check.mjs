// The syntax check of the PHP scripts in a runtime of one PHP release (a WebAssembly build from @php-wasm/node).
// Imported by php_syntax.test.mjs, and run by it as a worker thread that checks files on a share of the releases
// (workerData: { versions, files }; it answers the failures found, one text each).
import fs from 'node:fs';
import { isMainThread, parentPort, workerData } from 'node:worker_threads';
import { getPHPLoaderModule } from '@php-wasm/node';
import { PHP, loadPHPRuntime } from '@php-wasm/universal';

// A runtime of that release. Loading one costs far more than checking a script in it; the syntax check needs no
// network (loadNodeRuntime would start proxies for it).
export async function release(version) {
  return new PHP(await loadPHPRuntime(await getPHPLoaderModule(version), {
    quit(status, error) {
      throw error;
    },
  }));
}

// The PHP messages of compiling FILE as php -l compiles it ('' when there are none that stop it), in a request of its
// own so that the functions of one script do not meet those of another. The script is compiled whole but not run:
// the `return;` put before it, on its first line, ends the request first. (No generated script begins with a
// statement that must come first, such as declare or namespace.)
const NOT_RUN = Buffer.from('<?php return; ?>');
export async function lint(php, file) {
  php.writeFile('/script.php', Buffer.concat([NOT_RUN, fs.readFileSync(file)]));
  let response;
  try {
    response = await php.run({ scriptPath: '/script.php' });
  } catch (error) {
    if (!error?.response) throw error;
    response = error.response;
  }
  return response.exitCode === 0 ? '' : response.errors || `exit status ${response.exitCode}`;
}

if (!isMainThread) {
  const failed = [];
  for (const version of workerData.versions) {
    const php = await release(version);
    for (const file of workerData.files) {
      const errors = await lint(php, file);
      if (errors) failed.push(`PHP ${version}: ${file}: ${errors}`);
    }
    php.exit();
  }
  parentPort.postMessage(failed);
}
