// Makes the README's picture of a program in the browser: listdemo's page in headless
// Chromium after 25 keys, three presses on the scroll bar's up arrow and a press on the tenth
// entry (the state of docs/listdemo.png), its output line below the canvas.
//
//     node tools/web_picture.mjs [picture.png]       (default docs/web.png; needs tools/web)

import { writeFileSync } from "node:fs";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { Chromium } from "./chromium.mjs";

const path = resolve(process.argv[2] ?? "docs/web.png");
const site = resolve("build/web/site");
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

const browser = await Chromium.launch();
try {
    const page = await browser.newPage(880, 900);
    await page.goto(pathToFileURL(join(site, "listdemo.html")).href);
    await page.waitFor(async () => (await page.evaluate("document.documentElement.dataset.state")) === "running",
                       30, "listdemo to start");
    const canvas = await page.evaluate(`(() => {
        const r = document.getElementById("screen").getBoundingClientRect();
        return { x: r.left, y: r.top };
    })()`);
    const click = async (x, y) => {
        await page.click(canvas.x + x, canvas.y + y);
        await sleep(50);
    };
    for (let i = 0; i < 25; ++i) await page.press("x");
    await sleep(500);
    for (let i = 0; i < 3; ++i) await click(167, 15);
    await click(60, 13 + 16 * 7 + 8);
    await page.waitFor(() => page.console.some((c) => c.text === "selektierter Eintrag: 10"), 10, "entry 10 to be chosen");
    const height = await page.evaluate("Math.ceil(document.documentElement.scrollHeight)");
    writeFileSync(path, await page.screenshot({ x: 0, y: 0, width: 880, height: Math.min(height, 900) }));
    console.log(`web_picture: wrote ${path}`);
} finally {
    await browser.close();
}
