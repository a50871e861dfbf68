// Drives Debian's firefox-esr for the Firefox browser tests (firefoxpage.py) over WebDriver BiDi
// with puppeteer-core; no browser or driver is downloaded. Firefox needs an X display for WebGL,
// so it runs headful on the caller's Xvfb. Requests come on standard input, one JSON object a
// line, and each gets one JSON line back: {"op": "eval", "script": "..."} (a function body),
// {"op": "console"} (every console message and page error so far, and the script warnings and
// errors Firefox writes on its standard error), {"op": "screenshot"} (the canvas as PNG, base64),
// {"op": "close"}. Usage: node firefox_bridge.mjs URL WIDTH HEIGHT PROFILE [PREF=JSON ...]
import readline from 'node:readline';
import puppeteer from 'puppeteer-core';

const [url, width, height, profile, ...prefArgs] = process.argv.slice(2);
const prefs = {};
for (const arg of prefArgs) {
  const at = arg.indexOf('=');
  prefs[arg.slice(0, at)] = JSON.parse(arg.slice(at + 1));
}

const browser = await puppeteer.launch({
  browser: 'firefox',
  executablePath: process.env.CLIFFHOP_FIREFOX || '/usr/bin/firefox-esr',
  protocol: 'webDriverBiDi',
  headless: false,
  userDataDir: profile,
  args: [`--width=${width}`, `--height=${height}`],
  extraPrefsFirefox: prefs,
});
const page = (await browser.pages())[0];
const messages = [];
page.on('console', (message) => messages.push({type: message.type(), text: message.text()}));
page.on('pageerror', (error) => messages.push({type: 'pageerror', text: String(error.message || error)}));
// Firefox reports its WebGL warnings as script warnings on its standard error, not to the page's
// console as BiDi sees it.
readline.createInterface({input: browser.process().stderr}).on('line', (line) => {
  const match = /^JavaScript (warning|error): (.*)$/.exec(line);
  if (match) messages.push({type: 'browser ' + match[1], text: match[2]});
});
await page.goto(url);

function reply(value) {
  process.stdout.write(JSON.stringify(value) + '\n');
}

const requests = readline.createInterface({input: process.stdin});
for await (const line of requests) {
  const request = JSON.parse(line);
  try {
    if (request.op === 'eval') {
      reply({value: await page.evaluate(`(function () { ${request.script} })()`)});
    } else if (request.op === 'console') {
      reply({value: messages});
    } else if (request.op === 'screenshot') {
      const canvas = await page.$('#canvas');
      reply({value: await canvas.screenshot({encoding: 'base64'})});
    } else if (request.op === 'close') {
      break;
    } else {
      reply({error: 'unknown request ' + request.op});
    }
  } catch (error) {
    reply({error: String(error && error.message || error)});
  }
}
await browser.close();
// Standard input stays open until the caller reads this reply, and would keep node running.
process.stdout.write(JSON.stringify({value: 'closed'}) + '\n', () => process.exit(0));
