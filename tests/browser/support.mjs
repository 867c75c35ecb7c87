// What the browser tests share: local servers on free ports of 127.0.0.1, and Debian's Chromium started as
// the machines need it (they have no network: none of its own services).
import { spawn } from 'node:child_process';
import net from 'node:net';
import { chromium } from 'playwright-core';

export function freePort() {
  return new Promise((resolve) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

// Until `child` listens on `port`, however long a busy machine takes to start it; fails if it ends first.
export async function waitForPort(port, child) {
  let ended = null;
  child.once('exit', (code, signal) => { ended = `exited (${signal ?? code})`; });
  child.once('error', (error) => { ended = error.message; });
  for (;;) {
    if (ended) throw new Error(`${child.spawnfile} ${ended} before it listened on ${port}`);
    const open = await new Promise((resolve) => {
      const socket = net.connect(port, '127.0.0.1', () => { socket.end(); resolve(true); });
      socket.on('error', () => resolve(false));
    });
    if (open) return;
    await new Promise((r) => setTimeout(r, 50));  // the next look; a poll, not a deadline
  }
}

// Starts `command` with the arguments `args(port)` gives for a free port, adds it to `servers` (the test
// kills them at its end) and answers its address once it listens.
export async function serve(servers, command, args, cwd) {
  const port = await freePort();
  const child = spawn(command, args(port), { cwd, stdio: 'ignore' });
  servers.push(child);
  await waitForPort(port, child);
  return `http://127.0.0.1:${port}/`;
}

// A plain static server: PHP's own sends charset=UTF-8 for every page, which real web servers do not.
export function serveStatic(servers, folder) {
  return serve(servers, 'python3', (port) => ['-m', 'http.server', '--bind', '127.0.0.1', String(port)], folder);
}

export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.LUMADRIN_CHROMIUM || '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
      '--disable-component-update', '--disable-sync', '--disable-quic'],
  });
}
