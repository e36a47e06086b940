// The browser build's folder as a server sends it: every page, script and style sheet has its
// gzip-compressed copy beside it (NAME.gz) with the same bytes inside, newer than the file; and
// the programs' pages speak to visitors: no source file, escape or programmer's word in what
// they say about a program.
//
//   node tests/browser/site.mjs --site build/web/site
//
// Without the pages (tools/web builds them) it says so and exits 77, which ctest reports as
// skipped.

import { existsSync, readdirSync, readFileSync, statSync } from "node:fs";
import { join, resolve } from "node:path";
import { gunzipSync } from "node:zlib";

const at = process.argv.indexOf("--site");
const site = resolve(at > 0 ? process.argv[at + 1] : "build/web/site");
if (!existsSync(join(site, "index.html"))) {
    console.log(`skipped: no pages in ${site}; build them with tools/web (tools/test does)`);
    process.exit(77);
}

const failures = [];
let checked = 0;
function walk(folder) {
    for (const name of readdirSync(folder)) {
        const path = join(folder, name);
        if (statSync(path).isDirectory()) {
            walk(path);
            continue;
        }
        if (!/\.(html|js|css|svg)$/.test(name)) continue;
        ++checked;
        const packed = `${path}.gz`;
        if (!existsSync(packed)) {
            failures.push(`${path} has no ${name}.gz beside it`);
        } else if (!gunzipSync(readFileSync(packed)).equals(readFileSync(path))) {
            failures.push(`${packed} does not hold ${name}`);
        } else if (statSync(packed).mtimeMs < statSync(path).mtimeMs) {
            failures.push(`${packed} is older than ${name}`);
        }
    }
}
walk(site);

// what a visitor reads about each program, on its page and in the index
const PROGRAMMERS_WORDS = [/\b[\w\/]+\.(h|cpp)\b/, /\\[rnt]/, /\bto out\b/, /\bstdout\b|\bstderr\b/, /\bargv\b/, /\b1 bytes\b/];
for (const name of readdirSync(site).filter((n) => n.endsWith(".html"))) {
    const html = readFileSync(join(site, name), "utf8");
    for (const [, about] of html.matchAll(/<p class="about">([\s\S]*?)<\/p>|<li><a [^>]*>[^<]*<\/a>:([^<]*)<\/li>/g)) {
        if (about === undefined) continue;
        const word = PROGRAMMERS_WORDS.find((w) => w.test(about));
        if (word) failures.push(`${name} tells visitors ${JSON.stringify(about.trim())}: ${word} is for programmers`);
    }
}
if (checked === 0) failures.push(`no page, script or style sheet in ${site}`);
for (const failure of failures) console.log(`FAIL ${failure}`);
console.log(failures.length ? `${failures.length} failed` : `${checked} files have their compressed copy; the pages speak to visitors`);
process.exit(failures.length ? 1 : 0);
