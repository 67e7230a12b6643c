// Works Chromium for the class Browser (browser.h): a command a line on standard input, an answer a line on
// standard output. Every answer waits until the page has nothing left to do.
'use strict';

const readline = require('node:readline');
const {chromium} = require('playwright-core');

// Runs in the page before its own script: counts its unfinished work and notes the tones that it plays.
function watchPage() {
  window.unfinished = 0;
  window.tones = [];
  const slow = [[window, 'fetch'], [Response.prototype, 'json'], [Response.prototype, 'blob'],
    [AudioContext.prototype, 'resume']];
  for (const [owner, name] of slow) {
    const original = owner[name];
    owner[name] = function(...values) {
      ++window.unfinished;
      return original.apply(this, values).finally(() => --window.unfinished);
    };
  }
  const start = OscillatorNode.prototype.start;
  OscillatorNode.prototype.start = function(time) {
    window.tones.push(this.frequency.value);
    start.call(this, time);
  };
}

async function main() {
  const browser = await chromium.launch({
    executablePath: process.argv[2],
    args: ['--disable-background-networking', '--no-proxy-server'],
  });
  const page = await browser.newPage({
    viewport: {width: 390, height: 844},
    deviceScaleFactor: 2,
    isMobile: true,
    hasTouch: true,
    timezoneId: 'Europe/Istanbul',
  });
  await page.addInitScript(watchPage);
  await page.clock.install({time: new Date('2026-03-09T13:00:00+03:00')});
  await page.clock.pauseAt(new Date('2026-03-09T14:00:00+03:00'));

  const notes = {requests: [], dialogs: [], problems: []};
  let confirms = true;
  page.on('request', (request) => {
    const url = new URL(request.url());
    if (url.pathname.startsWith('/api/')) notes.requests.push(`${request.method()} ${url.pathname}${url.search}`);
  });
  page.on('dialog', (dialog) => {
    notes.dialogs.push(dialog.message());
    return confirms ? dialog.accept() : dialog.dismiss();
  });
  page.on('pageerror', (error) => notes.problems.push(error.message));
  page.on('console', (message) => {
    const isRefusal = message.text().startsWith('Failed to load resource');
    if (message.type() === 'error' && !isRefusal) notes.problems.push(message.text());
  });

  // Requests that stay without an answer, as in a Wi-Fi where the call computer is not, until the page gives up.
  const heldRequests = new Map();
  page.on('requestfailed', (request) => heldRequests.delete(request));
  async function holdAnswers(isHeld) {
    if (isHeld) return page.route('**/api/**', (route) => void heldRequests.set(route.request(), route));
    await page.unroute('**/api/**');
    for (const route of heldRequests.values()) await route.abort('timedout').catch(() => {});
    heldRequests.clear();
  }

  const button = (name) => page.getByRole('button', {name, exact: true}).first();
  const commands = {
    open: async (url) => void await page.goto(url),
    type: (label, text) => page.getByLabel(label, {exact: true}).fill(text),
    tap: (name) => button(name).tap(),
    doubleTap: async (name) => {
      const {x, y} = await button(name).boundingBox();
      await button(name).click();
      await settle();
      await page.mouse.move(x + 40, y + 40);
      await page.mouse.down({clickCount: 2});
      await page.mouse.up({clickCount: 2});
    },
    confirm: (accepts) => void (confirms = accepts),
    wait: (milliseconds) => page.clock.runFor(milliseconds),
    evaluate: (expression) => page.evaluate(expression),
    take: (kind) => notes[kind].splice(0),
    resize: (width, height) => page.setViewportSize({width, height}),
    holdAnswers,
    screenshot: async (path) => void await page.screenshot({path}),
  };

  async function settle() {
    while (await page.evaluate('window.unfinished') > heldRequests.size) {
      await new Promise((resolve) => setTimeout(resolve, 5));
    }
  }

  for await (const line of readline.createInterface({input: process.stdin})) {
    const [name, ...values] = JSON.parse(line);
    try {
      const result = await commands[name](...values);
      await settle();
      console.log(JSON.stringify({result}));
    } catch (error) {
      console.log(JSON.stringify({error: error.message}));
    }
  }
  await browser.close();
}

main();
