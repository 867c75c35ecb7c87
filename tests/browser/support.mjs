// What the browser tests share: local servers on free ports of 127.0.0.1, and Debian's Chromium started as
// the machines need it (they have no network: none of its own services).
import { spawn } from 'node:child_process';
import { chromium } from 'playwright-core';

// Starts `command` with the arguments `args(port)` gives for port 0, adds it to `servers` (the test kills them at
// its end) and answers its address once it listens. The server binds a port of its choice and prints its address
// (PHP's built-in server and Python's http.server both do), so that no other program can take it in between.
export function serve(servers, command, args, cwd) {
  const server = spawn(command, args(0), { cwd, stdio: ['ignore', 'pipe', 'pipe'] });
  servers.push(server);
  return new Promise((resolve, reject) => {
    let output = '';
    const read = (chunk) => {
      if (output === null) return;  // answered: what the server logs later is dropped
      output += chunk;
      const address = output.match(/http:\/\/127\.0\.0\.1:(\d+)/);
      if (address) {
        output = null;
        resolve(`http://127.0.0.1:${address[1]}/`);
      }
    };
    server.stdout.on('data', read);
    server.stderr.on('data', read);
    server.on('error', reject);
    server.on('exit', (status) => {
      if (output !== null) reject(new Error(`${command} ended (status ${status}) before it listened: ${output}`));
    });
  });
}

// A plain static server: PHP's own sends charset=UTF-8 for every page, which real web servers do not. Unbuffered,
// so that it prints its address at once.
export function serveStatic(servers, folder) {
  return serve(servers, 'python3', (port) => ['-u', '-m', 'http.server', '--bind', '127.0.0.1', String(port)], folder);
}

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.LUMADRIN_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
}
