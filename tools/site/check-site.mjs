// Opens every page of the built website (docs/) in headless Chromium,
// served from localhost, and fails on a page that does not load or render
// (no main content), an internal link to a page or anchor that does not
// exist, or an image that does not load. Every page is also opened at a
// phone's width (390 px) and a desktop's (1280 px): the page must not be
// wider than the window, and a table wider than its column must scroll
// inside a container of its own rather than be clipped or widen the page.
// Takes screenshots of a few pages at both widths into the folder given.
//
//   node tools/site/check-site.mjs docs screenshots
//
// Needs playwright-core (tools/site/package.json) and a Chromium: the one
// on PATH, or the path in CHROMIUM.
import { chromium } from "playwright-core";
import { createServer } from "node:http";
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, readdirSync, readFileSync, statSync } from "node:fs";
import { extname, join, relative, resolve, sep } from "node:path";

const site = resolve(process.argv[2] ?? "docs");
const shots = resolve(process.argv[3] ?? "site-screenshots");
mkdirSync(shots, { recursive: true });

const types = {
  ".html": "text/html; charset=utf-8", ".css": "text/css", ".js": "text/javascript",
  ".json": "application/json", ".svg": "image/svg+xml", ".png": "image/png",
  ".jpg": "image/jpeg", ".ico": "image/x-icon", ".woff2": "font/woff2", ".txt": "text/plain",
  ".xml": "application/xml",
};

// The site's files, served as they are; anything else is a 404.
const server = createServer((request, response) => {
  const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
  let file = join(site, path);
  if (!file.startsWith(site)) { response.writeHead(403).end(); return; }
  if (existsSync(file) && statSync(file).isDirectory()) file = join(file, "index.html");
  if (!existsSync(file)) { response.writeHead(404).end("not found"); return; }
  response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" });
  response.end(readFileSync(file));
});
await new Promise((done) => server.listen(0, "127.0.0.1", done));
const base = `http://127.0.0.1:${server.address().port}`;

function pages(folder) {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return entry.name === "deps" ? [] : pages(path);
    return entry.name.endsWith(".html") ? [path] : [];
  });
}

function browserPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try { return execFileSync("which", [name]).toString().trim(); } catch { /* next */ }
  }
  throw new Error("no Chromium found: install one or set CHROMIUM");
}

// As root, Chromium starts only without its sandbox.
const root = typeof process.getuid === "function" && process.getuid() === 0;
const browser = await chromium.launch({
  executablePath: browserPath(),
  args: ["--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", ...(root ? ["--no-sandbox"] : [])],
});
const widths = [
  { name: "desktop", viewport: { width: 1280, height: 900 } },
  { name: "phone", viewport: { width: 390, height: 844 }, isMobile: true, hasTouch: true,
    deviceScaleFactor: 2 },
];
const problems = [];
const all = pages(site);
const toShoot = new Map([
  ["index.html", "home"],
  [join("reference", "toUTF8.html"), "reference-toUTF8"],
  [join("reference", "Lorvane-package.html"), "reference-Lorvane-package"],
  [join("articles", "Lorvane.html"), "article-Lorvane"],
  [join("articles", "to-utf8.html"), "article-to-utf8"],
  [join("articles", "columns-files.html"), "article-columns-files"],
  [join("articles", "performance.html"), "article-performance"],
]);

// What makes a page wider than the window, and the tables that are wider
// than their column without a scrolling container of their own.
function layout() {
  const width = document.documentElement.clientWidth;
  const tooWide = [];
  const scrollWidth = document.documentElement.scrollWidth;
  if (scrollWidth > width) {
    for (const element of document.querySelectorAll("main *, nav *, header *, footer *")) {
      const box = element.getBoundingClientRect();
      if (box.right > width + 1 && box.width > 0) {
        // Name the innermost culprits outside any scrolling box: content
        // that scrolls in its own box widens nothing.
        let scrolled = false;
        for (let node = element.parentElement; node; node = node.parentElement) {
          if (getComputedStyle(node).overflowX !== "visible") { scrolled = true; break; }
        }
        if (scrolled) continue;
        if ([...element.children].some((child) => child.getBoundingClientRect().right > width + 1)) continue;
        tooWide.push(`${element.tagName.toLowerCase()}${element.className ? "." + String(element.className).split(" ")[0] : ""} (right edge ${Math.round(box.right)} px)`);
      }
    }
  }
  const clipped = [];
  let scrolling = 0;
  for (const table of document.querySelectorAll("main table")) {
    let scroller = null;
    for (let node = table; node && node.tagName !== "MAIN"; node = node.parentElement) {
      const overflow = getComputedStyle(node).overflowX;
      if (overflow === "auto" || overflow === "scroll") { scroller = node; break; }
    }
    const main = document.querySelector("main").getBoundingClientRect();
    if (scroller) {
      if (scroller.scrollWidth > scroller.clientWidth + 1) scrolling += 1;
      if (scroller.getBoundingClientRect().right > main.right + 1) {
        clipped.push(`a scrolling table reaches past its column (${Math.round(scroller.getBoundingClientRect().right)} px > ${Math.round(main.right)} px)`);
      }
    } else if (table.getBoundingClientRect().right > main.right + 1) {
      const head = table.querySelector("th, td");
      clipped.push(`table "${head ? head.innerText.trim().slice(0, 30) : ""}" is wider than its column and does not scroll`);
    }
  }
  return { width, scrollWidth, tooWide: tooWide.slice(0, 5), clipped, scrolling };
}

for (const size of widths) {
const context = await browser.newContext(size);
let scrollingTables = 0;
for (const file of all) {
  const path = relative(site, file).split(sep).join("/");
  const page = await context.newPage();
  // Requests that leave localhost (a CDN the template names) are not the
  // site's: they are answered empty, so the check needs no network.
  await page.route((url) => !url.href.startsWith(base), (route) => route.abort());
  const response = await page.goto(`${base}/${path}`, { waitUntil: "load" });
  if (!response || !response.ok()) {
    problems.push(`${path}: did not load (${response ? response.status() : "no response"})`);
    await page.close();
    continue;
  }
  const found = await page.evaluate(() => {
    const main = document.querySelector("main");
    const text = main ? main.innerText.trim().length : 0;
    const links = [...document.querySelectorAll("a[href]")].map((a) => a.href);
    const images = [...document.querySelectorAll("img[src]")]
      .filter((img) => img.getAttribute("src") !== "")
      .map((img) => ({ src: img.currentSrc || img.src, ok: img.complete && img.naturalWidth > 0 }));
    return { title: document.title, text, links, images };
  });
  if (!found.title || found.text < 20) problems.push(`${path}: renders no content`);
  for (const image of found.images) {
    if (image.src.startsWith(base) && !image.ok) problems.push(`${path}: image ${image.src} does not load`);
  }
  for (const href of found.links) {
    if (!href.startsWith(base)) continue;
    const url = new URL(href);
    let target = join(site, decodeURIComponent(url.pathname));
    if (existsSync(target) && statSync(target).isDirectory()) target = join(target, "index.html");
    if (!existsSync(target)) {
      problems.push(`${path}: broken link ${url.pathname}`);
    } else if (url.hash && target.endsWith(".html")) {
      const id = decodeURIComponent(url.hash.slice(1));
      const html = readFileSync(target, "utf8");
      if (!html.includes(`id="${id}"`) && !html.includes(`name="${id}"`)) {
        problems.push(`${path}: link to missing anchor ${url.pathname}${url.hash}`);
      }
    }
  }
  const shape = await page.evaluate(layout);
  if (shape.scrollWidth > shape.width) {
    problems.push(`${path} (${size.name}): the page is ${shape.scrollWidth} px wide in a ${shape.width} px window: ${shape.tooWide.join(", ")}`);
  }
  for (const table of shape.clipped) problems.push(`${path} (${size.name}): ${table}`);
  scrollingTables += shape.scrolling;
  if (toShoot.has(relative(site, file))) {
    const name = `${toShoot.get(relative(site, file))}-${size.name}.png`;
    await page.screenshot({ path: join(shots, name), fullPage: false });
    // And the widest table, scrolled into view, to see its cue.
    const widest = await page.evaluate(() => {
      let best = -1, at = -1;
      document.querySelectorAll("main table").forEach((table, i) => {
        if (table.scrollWidth - table.clientWidth > best) { best = table.scrollWidth - table.clientWidth; at = i; }
      });
      return at;
    });
    if (widest >= 0) {
      const table = page.locator("main table").nth(widest);
      await table.scrollIntoViewIfNeeded();
      await page.screenshot({ path: join(shots, name.replace(".png", "-table.png")), fullPage: false });
    }
  }
  await page.close();
}
console.log(`site check (${size.name}, ${size.viewport.width} px): ${scrollingTables} table(s) scroll sideways in their own container`);
await context.close();
}

await browser.close();
server.close();
// Links and images are looked at in both widths: say each fault once.
problems.splice(0, problems.length, ...new Set(problems));
const missing = [...toShoot.keys()].filter((file) => !all.includes(join(site, file)));
for (const file of missing) problems.push(`${file}: missing from the site`);
console.log(`site check: ${all.length} pages opened in Chromium, screenshots in ${shots}`);
if (problems.length) {
  console.error(problems.map((p) => `  ${p}`).join("\n"));
  console.error(`site check: ${problems.length} problem(s)`);
  process.exit(1);
}
console.log("site check: no broken internal link, missing image or empty page");
