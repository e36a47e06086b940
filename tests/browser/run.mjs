// The programs in a real browser: headless Chromium loads each program's page from the
// browser build, plays a scenario of tests/browser/scenarios.txt on it with real input events
// (DevTools protocol: the mouse on the canvas, keys, typed text, the page's "close" control)
// and checks what the desktop tests check: the lines of standard output (the page's console),
// the exit status, the bytes of a saved file (downloaded from the page, and still in the
// browser's storage after a reload), and screenshots of the canvas equal pixel for pixel to
// the headless display's pictures of the same moments (browser_reference).
//
//   node tests/browser/run.mjs --site build/web/site --reference build/release/tests/browser_reference
//                              [--scenarios FILE] [--work DIR] [NAME...]
//
// Without the pages (tools/web builds them) it says so and exits 77, which ctest reports as
// skipped. Every wait is bounded and says what it waited for.

import { spawnSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

import { Chromium, decodePng } from "../../tools/chromium.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const START_SECONDS = 30;    // for the page to load and the program to open its canvas
const PICTURE_SECONDS = 10;  // for the canvas to show what the input should give
const END_SECONDS = 20;      // for the program to end, and its files to be stored
const REFERENCE_SECONDS = 60;  // for browser_reference to play the scenarios on the headless display
const SKIPPED = 77;

// --- The scenarios, as tests/browser/scenarios.txt writes them -----------------------------

function unescapeBytes(text) {
    const bytes = [];
    for (let i = 0; i < text.length; ++i) {
        if (text[i] !== "\\") {
            bytes.push(...Buffer.from(text[i], "utf8"));
            continue;
        }
        const next = text[++i];
        if (next === "x") {
            bytes.push(parseInt(text.substr(i + 1, 2), 16));
            i += 2;
        } else {
            bytes.push({ r: 13, n: 10, t: 9, "\\": 92 }[next] ?? next.charCodeAt(0));
        }
    }
    return Buffer.from(bytes);
}

function readScenarios(path) {
    const scenarios = [];
    readFileSync(path, "utf8").split("\n").forEach((line, index) => {
        if (!line || line.startsWith("#")) return;
        const verb = line.split(" ", 1)[0];
        const rest = line.slice(verb.length + 1);
        const words = rest.split(" ").filter(Boolean);
        if (verb === "scenario") {
            scenarios.push({ name: words[0], program: words[1], arguments: words.slice(2), given: [],
                             scale: 1, width: 1000, elsewhere: [], steps: [], output: [], files: [], exit: null });
            return;
        }
        const s = scenarios[scenarios.length - 1];
        if (!s) throw new Error(`${path}:${index + 1}: a step before the first scenario`);
        if (verb === "scale") s.scale = Number(words[0]);
        else if (verb === "width") s.width = Number(words[0]);
        else if (verb === "elsewhere") s.elsewhere.push(words[0]);
        else if (["shows", "hides", "focused"].includes(verb)) s.steps.push({ verb, text: rest });
        else if (verb === "scrolled") s.steps.push({ verb });
        else if (verb === "output") s.output.push(rest);
        else if (verb === "exit") s.exit = String(Number(words[0]));
        else if (verb === "title") s.title = rest;
        else if (verb === "file") s.files.push({ name: words[0], bytes: unescapeBytes(rest.slice(words[0].length + 1)) });
        else if (verb === "given") s.given.push({ name: words[0], bytes: unescapeBytes(rest.slice(words[0].length + 1)) });
        else if (["type", "picture", "paste", "clipboard", "commit", "activate", "focused-node"].includes(verb)) s.steps.push({ verb, text: rest });
        else if (verb === "compose") s.steps.push({ verb, cursor: Number(words[0]), text: rest.slice(words[0].length + 1) });
        else if (verb === "accessible") s.steps.push({ verb, role: words[0], text: rest.slice(words[0].length + 1) });
        else if (verb === "press") s.steps.push({ verb, key: words[0], modifiers: words.slice(1) });
        else if (verb === "hold" || verb === "release") s.steps.push({ verb, modifier: words[0] });
        else if (["move", "down", "up", "click", "resize"].includes(verb)) s.steps.push({ verb, x: Number(words[0]), y: Number(words[1]) });
        else if (verb === "wheel") s.steps.push({ verb, x: Number(words[0]), y: Number(words[1]), delta: Number(words[2]) });
        else if (verb === "close") s.steps.push({ verb });
        else throw new Error(`${path}:${index + 1}: no step ${verb}`);
    });
    return scenarios;
}

// --- Pictures --------------------------------------------------------------------------------

// Compares a screenshot at scale s with the reference: each reference pixel must be an s x s
// block. Returns "" when equal, else what differs.
function difference(shot, reference, scale) {
    if (shot.width !== reference.width * scale || shot.height !== reference.height * scale) {
        return `the screenshot is ${shot.width}x${shot.height}, the reference ${reference.width}x${reference.height} at scale ${scale}`;
    }
    let count = 0, first = "";
    for (let y = 0; y < shot.height; ++y) {
        for (let x = 0; x < shot.width; ++x) {
            const got = shot.pixels[y * shot.width + x];
            const want = reference.pixels[Math.floor(y / scale) * reference.width + Math.floor(x / scale)];
            if (got !== want && count++ === 0) {
                first = `first at (${x}, ${y}): ${got.toString(16).padStart(6, "0")} instead of ${want.toString(16).padStart(6, "0")}`;
            }
        }
    }
    return count ? `${count} pixels differ, ${first}` : "";
}

// A file's size as the page lists it.
function sizeText(bytes) {
    return bytes === 1 ? "1 byte" : `${bytes.toLocaleString("en")} bytes`;
}

// --- One scenario ---------------------------------------------------------------------------

const CDP_MODIFIERS = { Alt: 1, Ctrl: 2, Meta: 4, Shift: 8 };
const MODIFIER_KEYS = { Alt: "Alt", Ctrl: "Control", Shift: "Shift" };

async function play(browser, scenario, site, reference, work) {
    const failures = [];
    const expect = (ok, message) => { if (!ok) failures.push(message); };
    const { browserContextId } = await browser.send("Target.createBrowserContext");  // storage of its own
    const downloads = mkdtempSync(join(tmpdir(), "bevel-downloads-"));
    try {
        // smaller than the page, so that a key or the wheel reaching the page would scroll it
        const page = await browser.newPage(scenario.width, 800, scenario.scale, browserContextId);
        // the system's clipboard, as a page that has the focus may use it
        await browser.send("Browser.grantPermissions", { permissions: ["clipboardReadWrite", "clipboardSanitizedWrite"], browserContextId });
        await page.send("Emulation.setFocusEmulationEnabled", { enabled: true });
        // a program of the site, or a page made for the tests beside it
        let html = join(site, `${scenario.program}.html`);
        if (!existsSync(html)) html = join(site, "..", "tests", `${scenario.program}.html`);
        const query = scenario.arguments.map((a) => `arg=${encodeURIComponent(a)}`).join("&");
        const url = pathToFileURL(html).href + (query ? `?${query}` : "");
        await page.goto(url);
        if (scenario.given.length) {
            // the files the program finds: added through the page's control, then a new start
            await page.waitFor(async () => (await page.evaluate("document.documentElement.dataset.storage")) === "saved",
                               START_SECONDS, "the page's storage");
            const { root } = await page.send("DOM.getDocument");
            const { nodeId } = await page.send("DOM.querySelector", { nodeId: root.nodeId, selector: "#upload" });
            for (const file of scenario.given) {
                const path = join(downloads, file.name);
                writeFileSync(path, file.bytes);
                await page.send("DOM.setFileInputFiles", { files: [path], nodeId });
                await page.waitFor(async () => (await page.evaluate(`document.getElementById("files").textContent`)).includes(`${file.name} (${sizeText(file.bytes.length)})`),
                                   END_SECONDS, `${file.name} to be added to the storage`);
                rmSync(path);
            }
            await page.goto(url);
        }
        const state = () => page.evaluate("document.documentElement.dataset.state");
        await page.waitFor(async () => (await state()) === "running" && (await page.evaluate("document.getElementById('screen').width > 0")),
                           START_SECONDS, `${scenario.program} to open its canvas`);
        const canvasNow = () => page.evaluate(`(() => {
            const c = document.getElementById("screen"), r = c.getBoundingClientRect();
            return { x: r.left, y: r.top, width: r.width, height: r.height, pixels: c.width, rows: c.height };
        })()`);
        let canvas = await canvasNow();
        for (const v of [canvas.x, canvas.y, canvas.width, canvas.height]) {
            if (v * scenario.scale !== Math.round(v * scenario.scale)) throw new Error(`the canvas is not on whole pixels: ${JSON.stringify(canvas)}`);
        }
        const at = (x, y) => [canvas.x + (x + 0.5) * canvas.width / canvas.pixels, canvas.y + (y + 0.5) * canvas.height / canvas.rows];
        // A window wider than the page is shown smaller and smoothed: no pixel is compared then,
        // but the canvas must fit the page, keep its proportions, and the page say why.
        const shrunk = canvas.width < canvas.pixels * 1;
        if (shrunk) {
            expect(canvas.x + canvas.width <= scenario.width, `the canvas reaches ${canvas.x + canvas.width}, past the page's ${scenario.width}`);
            expect(Math.abs(canvas.height - canvas.width * canvas.rows / canvas.pixels) <= 1, `the canvas is shown ${canvas.width}x${canvas.height} for ${canvas.pixels}x${canvas.rows}`);
            expect(await page.evaluate(`!document.getElementById("scaled").hidden`), "the page does not say the window is shown smaller");
        } else {
            expect(await page.evaluate(`document.getElementById("scaled").hidden`), "the page says the window is shown smaller, at its size");
        }
        const shot = async () => decodePng(await page.screenshot({ x: canvas.x, y: canvas.y, width: canvas.width, height: canvas.height }));
        const referencePicture = (name) => decodePng(readFileSync(join(reference, `${name}.png`)));

        // Each action is read in a pass of its own, and another pass follows before the next
        // action, as the headless side's tenth of a second gives it (a menu opens in the pass
        // after the press). The page hands a discrete event (a press, a key) to the program at
        // once, whose wait ends with it; pointer moves come at the next animation frame,
        // before its callbacks. So after an action: a frame, then a timer longer than the
        // driver's idle wait (16 ms), which the timers' order lets run only after that wait.
        const settle = () => page.evaluate("new Promise((done) => requestAnimationFrame(() => setTimeout(done, 20)))");
        const act = async (action) => {
            await action();
            await settle();
        };
        let held = 0;  // the protocol's bits of the modifier keys held down
        for (const step of scenario.steps) {
            if (step.verb === "type") {
                for (const character of step.text) await act(() => page.press(character, held));
            } else if (step.verb === "press") {
                await act(() => page.press(step.key, step.modifiers.reduce((bits, m) => bits | CDP_MODIFIERS[m], held)));
            } else if (step.verb === "hold") {
                held |= CDP_MODIFIERS[step.modifier];
                await act(() => page.keyDown(MODIFIER_KEYS[step.modifier], held));
            } else if (step.verb === "release") {
                held &= ~CDP_MODIFIERS[step.modifier];
                await act(() => page.keyUp(MODIFIER_KEYS[step.modifier], held));
            } else if (step.verb === "wheel") {
                await act(() => page.move(...at(step.x, step.y)));
                await act(() => page.wheel(...at(step.x, step.y), step.delta));
            } else if (step.verb === "paste") {
                // another program copied the text; then Ctrl+V
                await page.evaluate(`navigator.clipboard.writeText(${JSON.stringify(step.text)})`);
                await act(() => page.press("v", CDP_MODIFIERS.Ctrl | held));
            } else if (step.verb === "clipboard") {
                const text = await page.evaluate("navigator.clipboard.readText()");
                expect(text === step.text, `the system's clipboard holds ${JSON.stringify(text)}, expected ${JSON.stringify(step.text)}`);
            } else if (step.verb === "move") {
                await act(() => page.move(...at(step.x, step.y)));
            } else if (step.verb === "down") {
                await act(() => page.down(...at(step.x, step.y)));
            } else if (step.verb === "up") {
                await act(() => page.up(...at(step.x, step.y)));
            } else if (step.verb === "click") {
                await act(() => page.move(...at(step.x, step.y)));
                await act(() => page.down(...at(step.x, step.y)));
                await act(() => page.up(...at(step.x, step.y)));
            } else if (step.verb === "close") {
                const [x, y] = await page.evaluate(`(() => {
                    const r = document.getElementById("close").getBoundingClientRect();
                    return [r.left + r.width / 2, r.top + r.height / 2];
                })()`);
                await act(() => page.move(x, y));
                await act(() => page.down(x, y));
                await act(() => page.up(x, y));
            } else if (step.verb === "resize") {
                // the user drags the grip of the canvas's frame until the canvas is the size given
                await act(() => page.evaluate(`(() => {
                    const f = document.getElementById("screen-frame");
                    f.style.width = "${step.x * scenario.scale}px";
                    f.style.height = "${step.y * scenario.scale}px";
                })()`));
                await page.waitFor(async () => { canvas = await canvasNow(); return canvas.pixels === step.x && canvas.rows === step.y; },
                                   PICTURE_SECONDS, `the canvas at ${step.x}x${step.y}`);
            } else if (step.verb === "compose") {
                await act(() => page.compose(step.text, step.cursor));
            } else if (step.verb === "commit") {
                await act(() => page.commit(step.text));
            } else if (step.verb === "shows" || step.verb === "hides") {
                const want = step.verb === "shows";
                try {
                    await page.waitFor(async () => (await page.evaluate("document.body.innerText")).includes(step.text) === want,
                                       PICTURE_SECONDS, `the page to ${want ? "show" : "no longer show"} ${JSON.stringify(step.text)}`);
                } catch (error) {
                    failures.push(error.message);
                }
            } else if (step.verb === "focused") {
                // the element that has the keyboard, by its id
                const focused = () => page.evaluate("document.activeElement ? document.activeElement.id : ''");
                try {
                    await page.waitFor(async () => (await focused()) === step.text, PICTURE_SECONDS, `#${step.text} to have the focus`);
                } catch {
                    failures.push(`#${JSON.stringify(await focused())} has the focus, not #${step.text}`);
                }
            } else if (step.verb === "scrolled") {
                // the wheel reached the page, which scrolled down; back to the top for what follows
                try {
                    await page.waitFor(async () => (await page.evaluate("window.scrollY")) > 0, PICTURE_SECONDS, "the page to scroll");
                } catch (error) {
                    failures.push(error.message);
                }
                await page.evaluate("window.scrollTo(0, 0)");
                await page.waitFor(async () => (await page.evaluate("window.scrollY")) === 0, PICTURE_SECONDS, "the page back at its top");
                canvas = await canvasNow();
            } else if (step.verb === "accessible") {
                // what a screen reader finds: the page's accessibility tree has the node
                const want = `${step.role} "${step.text}"`;
                let found = [];
                try {
                    await page.waitFor(async () => {
                        const { nodes } = await page.send("Accessibility.getFullAXTree");
                        found = nodes.filter((n) => !n.ignored).map((n) => `${n.role?.value} "${n.name?.value ?? ""}"`);
                        return found.includes(want);
                    }, PICTURE_SECONDS, `the accessibility tree to hold ${want}`);
                } catch {
                    failures.push(`the accessibility tree has no ${want}, only ${JSON.stringify(found)}`);
                }
            } else if (step.verb === "activate" || step.verb === "focused-node") {
                // a screen reader's activation of the mirror's element so named (the last,
                // a dialog's over the window's), or the page's focus on it
                const find = `[...document.querySelectorAll("#screen-accessible [aria-label]")].filter((e) => e.getAttribute("aria-label") === ${JSON.stringify(step.text)}).pop()`;
                try {
                    if (step.verb === "activate") {
                        await page.waitFor(() => page.evaluate(`!!${find}`), PICTURE_SECONDS, `the element ${step.text}`);
                        await act(() => page.evaluate(`${find}.click()`));
                    } else {
                        // the mirror's element, or the input method's box named as the text it types in
                        await page.waitFor(() => page.evaluate(`document.activeElement === ${find} || (document.activeElement?.id === "input-method" && document.activeElement.getAttribute("aria-label") === ${JSON.stringify(step.text)})`), PICTURE_SECONDS,
                                           `the page's focus on ${step.text}`);
                    }
                } catch (error) {
                    failures.push(error.message);
                }
            } else if (step.verb === "picture" && shrunk) {
                // smoothed: nothing to compare pixel for pixel
            } else if (step.verb === "picture") {
                const want = referencePicture(step.text);
                let last = "";
                try {
                    await page.waitFor(async () => (last = difference(await shot(), want, scenario.scale)) === "",
                                       PICTURE_SECONDS, `the picture ${step.text}`);
                } catch {
                    writeFileSync(join(work, `${step.text}.browser.png`), await page.screenshot({ x: canvas.x, y: canvas.y, width: canvas.width, height: canvas.height }));
                    failures.push(`picture ${step.text}: ${last} (the browser's is ${join(work, step.text + ".browser.png")})`);
                }
            }
        }

        // keys and presses meant for the program reach it alone: the page is where it was
        const scrolled = await page.evaluate("[window.scrollX, window.scrollY]");
        expect(scrolled[0] === 0 && scrolled[1] === 0, `the page scrolled to ${scrolled}: input for the program reached the page`);

        await page.waitFor(async () => (await state()) === "ended", END_SECONDS, `${scenario.program} to end`);
        const finalShot = await shot();
        const finalDifference = shrunk ? "" : difference(finalShot, referencePicture("final"), scenario.scale);
        if (finalDifference) {
            writeFileSync(join(work, "final.browser.png"), await page.screenshot({ x: canvas.x, y: canvas.y, width: canvas.width, height: canvas.height }));
            failures.push(`the last picture: ${finalDifference} (the browser's is ${join(work, "final.browser.png")})`);
        }

        // standard output, line by line, against the scenario and the headless run
        const lines = page.console.filter((c) => c.type === "log").map((c) => c.text);
        const headlessLines = readFileSync(join(reference, "stdout.txt"), "utf8").split("\n").filter((l, i, all) => l || i < all.length - 1);
        expect(JSON.stringify(lines) === JSON.stringify(scenario.output), `standard output ${JSON.stringify(lines)}, expected ${JSON.stringify(scenario.output)}`);
        expect(JSON.stringify(lines) === JSON.stringify(headlessLines), `standard output ${JSON.stringify(lines)}, on the headless display ${JSON.stringify(headlessLines)}`);
        const errors = page.console.filter((c) => c.type === "error").map((c) => c.text);
        expect(errors.length === 0 && page.exceptions.length === 0, `errors in the page: ${JSON.stringify([...errors, ...page.exceptions])}`);

        if (scenario.title !== undefined) {
            const title = await page.evaluate("document.title");
            expect(title === scenario.title, `the page is called ${JSON.stringify(title)}, not ${JSON.stringify(scenario.title)}`);
        }

        const status = await page.evaluate("document.documentElement.dataset.exitStatus");
        const headlessStatus = readFileSync(join(reference, "status.txt"), "utf8").trim();
        if (scenario.exit !== null) expect(status === scenario.exit, `exit status ${status}, expected ${scenario.exit}`);
        expect(status === headlessStatus, `exit status ${status}, on the headless display ${headlessStatus}`);

        // saved files: downloaded from the page's list, then still listed after a reload
        if (scenario.files.length) {
            await page.waitFor(async () => (await page.evaluate("document.documentElement.dataset.storage")) === "saved",
                               END_SECONDS, "the files to be stored");
            await browser.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads, browserContextId, eventsEnabled: true });
            for (const file of scenario.files) {
                const link = await page.evaluate(`(() => {
                    const a = [...document.querySelectorAll("#files a")].find((a) => a.textContent === ${JSON.stringify(file.name)});
                    if (!a) return null;
                    a.scrollIntoView();
                    const r = a.getBoundingClientRect();
                    return [r.left + r.width / 2, r.top + r.height / 2];
                })()`);
                if (!link) {
                    failures.push(`${file.name} is not listed among the page's files`);
                    continue;
                }
                await page.click(...link);
                const path = join(downloads, file.name);
                try {
                    await page.waitFor(() => browser.events.some((e) => e.method === "Browser.downloadProgress" && e.params.state === "completed") && existsSync(path),
                                       END_SECONDS, `${file.name} to be downloaded`);
                } catch (error) {
                    failures.push(error.message);
                    continue;
                }
                const bytes = readFileSync(path);
                const headlessBytes = readFileSync(join(reference, "files", file.name));
                expect(bytes.equals(file.bytes), `${file.name} holds ${JSON.stringify(bytes.toString("latin1"))}, expected ${JSON.stringify(file.bytes.toString("latin1"))}`);
                expect(bytes.equals(headlessBytes), `${file.name} holds ${JSON.stringify(bytes.toString("latin1"))}, on the headless display ${JSON.stringify(headlessBytes.toString("latin1"))}`);
            }
            await page.goto(url);
            await page.waitFor(async () => (await page.evaluate("document.documentElement.dataset.storage")) === "saved",
                               START_SECONDS, "the stored files to be read after a reload");
            const listed = await page.evaluate(`[...document.querySelectorAll("#files li")].map((li) => li.textContent)`);
            for (const file of scenario.files) {
                const entry = `${file.name} (${sizeText(file.bytes.length)})`;
                expect(listed.some((text) => text.startsWith(entry)), `after a reload the page lists ${JSON.stringify(listed)}, not ${entry}`);
            }
        }
        // each program has a folder of its own: another program's page lists none of these files
        for (const other of scenario.elsewhere) {
            await page.goto(pathToFileURL(join(site, `${other}.html`)).href);
            await page.waitFor(async () => (await page.evaluate("document.documentElement.dataset.storage")) === "saved",
                               START_SECONDS, `${other}'s page to read its storage`);
            const listed = await page.evaluate(`[...document.querySelectorAll("#files a")].map((a) => a.textContent)`);
            for (const file of scenario.files) {
                expect(!listed.includes(file.name), `${other}'s page lists ${file.name}, which ${scenario.program} saved`);
            }
        }
        await page.close();
    } finally {
        await browser.send("Target.disposeBrowserContext", { browserContextId }).catch(() => {});
        rmSync(downloads, { recursive: true, force: true });
    }
    return failures;
}

// --- The run ----------------------------------------------------------------------------------

function option(name, fallback) {
    const at = process.argv.indexOf(name);
    return at > 0 ? process.argv[at + 1] : fallback;
}

async function main() {
    const site = resolve(option("--site", "build/web/site"));
    const tool = resolve(option("--reference", "build/release/tests/browser_reference"));
    const scenarioFile = resolve(option("--scenarios", join(here, "scenarios.txt")));
    const work = resolve(option("--work", join(tmpdir(), "bevel-browser-tests")));
    const names = process.argv.slice(2).filter((a, i, all) => !a.startsWith("--") && !all[i - 1]?.startsWith("--"));

    if (!existsSync(join(site, "index.html"))) {
        console.log(`skipped: no pages in ${site}; build them with tools/web (tools/test does)`);
        process.exit(SKIPPED);
    }
    const scenarios = readScenarios(scenarioFile).filter((s) => !names.length || names.includes(s.name));
    if (names.length && scenarios.length !== names.length) throw new Error(`not every scenario named is in ${scenarioFile}`);

    mkdirSync(work, { recursive: true });
    const referenceRun = spawnSync(tool, [scenarioFile, work, ...scenarios.map((s) => s.name)],
                                   { encoding: "utf8", timeout: REFERENCE_SECONDS * 1000, killSignal: "SIGKILL" });
    if (referenceRun.error?.code === "ETIMEDOUT") throw new Error(`browser_reference did not end within ${REFERENCE_SECONDS} s`);
    if (referenceRun.status !== 0) {
        throw new Error(`browser_reference failed (${referenceRun.status ?? referenceRun.signal}): ${referenceRun.stderr}`);
    }

    const browser = await Chromium.launch();
    let passed = 0, failed = 0;
    try {
        for (const scenario of scenarios) {
            const start = Date.now();
            let failures;
            try {
                failures = await play(browser, scenario, site, join(work, scenario.name), join(work, scenario.name));
            } catch (error) {
                failures = [error.message];
            }
            const seconds = ((Date.now() - start) / 1000).toFixed(1);
            if (failures.length) {
                ++failed;
                console.log(`FAIL ${scenario.name} (${seconds} s)\n  ${failures.join("\n  ")}`);
            } else {
                ++passed;
                console.log(`ok ${scenario.name} (${seconds} s)`);
            }
        }
    } finally {
        await browser.close();
    }
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
}

main().catch((error) => {
    console.log(`browser tests: ${error.stack ?? error}`);
    process.exit(1);
});
