// A headless Chromium driven through its DevTools protocol over a pipe (--remote-debugging-pipe),
// with no package beyond node itself: the browser tests and the cost measurement share it.
//
//   const browser = await Chromium.launch();       // the chromium on the PATH, a fresh profile
//   const page = await browser.newPage(800, 600);  // a tab with a viewport of that size
//   await page.goto("file:///.../listdemo.html");
//   await page.click(60, 53); await page.type("Bär"); await page.press("Escape");
//   const png = await page.screenshot({x, y, width, height});
//   await browser.close();
//
// Every wait is bounded and says what it waited for. The browser's messages are JSON objects
// ended by a NUL byte, on file descriptors 3 (to the browser) and 4 (from it).

import { spawn, execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { inflateSync } from "node:zlib";

const COMMAND_SECONDS = 30;

// The browser's command line: headless, and nothing that reaches for the network, so a
// machine without one does not hang on lookups.
function flags(profile) {
    const list = [
        "--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--disable-default-apps", "--disable-extensions", "--no-default-browser-check",
        "--disable-features=Translate,MediaRouter,OptimizationHints",
        "--hide-scrollbars", "--mute-audio", "--remote-debugging-pipe",
        `--user-data-dir=${profile}`,
    ];
    // Chromium refuses to start its sandbox as root; anyone else keeps it.
    if (process.getuid && process.getuid() === 0) list.push("--no-sandbox");
    return list;
}

export function findChromium() {
    for (const name of ["chromium", "chromium-browser"]) {
        try {
            return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
        } catch {
            // try the next name
        }
    }
    return null;
}

function withTimeout(promise, seconds, what) {
    let timer;
    const timeout = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`timed out after ${seconds} s: ${what}`)), seconds * 1000);
    });
    return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

export class Chromium {
    static async launch() {
        const executable = findChromium();
        if (!executable) throw new Error("no chromium on the PATH (tools/deps test installs it)");
        const profile = mkdtempSync(join(tmpdir(), "bevel-chromium-"));
        const child = spawn(executable, [...flags(profile), "about:blank"], {
            stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"],
            detached: true,  // a group of its own, so that close() ends every process it started
        });
        const browser = new Chromium(child, profile);
        try {
            await withTimeout(browser.send("Browser.getVersion"), COMMAND_SECONDS, "the browser to start");
        } catch (error) {
            await browser.close();  // one that did not answer in time is not left running
            throw error;
        }
        return browser;
    }

    constructor(child, profile) {
        this.child = child;
        this.profile = profile;
        this.nextId = 1;
        this.waiting = new Map();  // id -> {resolve, reject, method}
        this.listeners = new Set();  // (message) => void, for events
        this.events = [];  // the browser's own events (downloads), {method, params}
        this.stderr = "";
        this.exited = false;
        let pending = Buffer.alloc(0);
        child.stdio[4].on("data", (chunk) => {
            pending = Buffer.concat([pending, chunk]);
            for (let end; (end = pending.indexOf(0)) >= 0;) {
                const message = JSON.parse(pending.subarray(0, end).toString("utf8"));
                pending = pending.subarray(end + 1);
                this.receive(message);
            }
        });
        child.stderr.on("data", (chunk) => {
            this.stderr = (this.stderr + chunk.toString("utf8")).slice(-4000);
        });
        child.on("exit", () => {
            this.exited = true;
            for (const { reject, method } of this.waiting.values()) {
                reject(new Error(`the browser ended while waiting for ${method}:\n${this.stderr}`));
            }
            this.waiting.clear();
        });
        child.stdio[3].on("error", () => {});  // a write after the end is reported by "exit"
    }

    receive(message) {
        if (message.id !== undefined) {
            const call = this.waiting.get(message.id);
            if (!call) return;
            this.waiting.delete(message.id);
            if (message.error) call.reject(new Error(`${call.method}: ${message.error.message}`));
            else call.resolve(message.result);
            return;
        }
        if (!message.sessionId) this.events.push({ method: message.method, params: message.params });
        for (const listener of this.listeners) listener(message);
    }

    send(method, params = {}, sessionId = undefined) {
        if (this.exited) return Promise.reject(new Error(`the browser has ended (${method})`));
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId) message.sessionId = sessionId;
        const reply = new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject, method }));
        this.child.stdio[3].write(JSON.stringify(message) + "\0");
        return withTimeout(reply, COMMAND_SECONDS, method);
    }

    // A new tab with a viewport of width x height CSS pixels at the given device pixel ratio,
    // in the given browser context (Target.createBrowserContext: storage of its own).
    async newPage(width, height, deviceScaleFactor = 1, browserContextId = undefined) {
        const { targetId } = await this.send("Target.createTarget", { url: "about:blank", browserContextId });
        const { sessionId } = await this.send("Target.attachToTarget", { targetId, flatten: true });
        const page = new Page(this, targetId, sessionId);
        await page.send("Page.enable");
        await page.send("Runtime.enable");
        await page.send("Emulation.setDeviceMetricsOverride",
                        { width, height, deviceScaleFactor, mobile: false });
        return page;
    }

    // The processes of this browser, for reading their CPU time.
    processIds() {
        try {
            const out = execFileSync("ps", ["-o", "pid=", "-g", String(this.child.pid)], { encoding: "utf8" });
            return out.split("\n").map((s) => Number(s.trim())).filter((n) => n > 0);
        } catch {
            return [];
        }
    }

    async close() {
        if (!this.exited) {
            try {
                await withTimeout(this.send("Browser.close"), 5, "the browser to close");
            } catch {
                // killed below
            }
        }
        try {
            process.kill(-this.child.pid, "SIGKILL");
        } catch {
            // already gone
        }
        rmSync(this.profile, { recursive: true, force: true });
    }
}

export class Page {
    constructor(browser, targetId, sessionId) {
        this.browser = browser;
        this.targetId = targetId;
        this.sessionId = sessionId;
        this.console = [];     // {type, text} of every console call, in order
        this.exceptions = [];  // uncaught exceptions, as text
        this.events = [];      // every other event of this page, {method, params}
        this.changed = null;   // resolves the current waitFor when something arrives
        browser.listeners.add((message) => {
            if (message.sessionId !== sessionId) return;
            if (message.method === "Runtime.consoleAPICalled") {
                const text = message.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description ?? "")).join(" ");
                this.console.push({ type: message.params.type, text });
            } else if (message.method === "Runtime.exceptionThrown") {
                const d = message.params.exceptionDetails;
                this.exceptions.push(d.exception?.description ?? d.text);
            } else {
                this.events.push({ method: message.method, params: message.params });
            }
            if (this.changed) this.changed();
        });
        this.mouseX = 0;
        this.mouseY = 0;
        this.buttons = 0;
    }

    send(method, params = {}) {
        return this.browser.send(method, params, this.sessionId);
    }

    // Waits until test() returns something other than undefined/false, checking after every
    // event of the page and every 50 ms; fails after `seconds` saying `what`.
    async waitFor(test, seconds, what) {
        const start = Date.now();
        for (;;) {
            const value = await test();
            if (value !== undefined && value !== false && value !== null) return value;
            if (Date.now() - start > seconds * 1000) throw new Error(`timed out after ${seconds} s waiting for ${what}`);
            await new Promise((resolve) => {
                const timer = setTimeout(resolve, 50);
                this.changed = () => { clearTimeout(timer); resolve(); };
            });
            this.changed = null;
        }
    }

    async goto(url) {
        this.console = [];
        this.exceptions = [];
        this.events = [];
        const loaded = this.waitFor(() => this.events.some((e) => e.method === "Page.loadEventFired"),
                                    COMMAND_SECONDS, `${url} to load`);
        await this.send("Page.navigate", { url });
        await loaded;
    }

    // The value of a JavaScript expression in the page (awaited when it is a promise).
    async evaluate(expression) {
        const result = await this.send("Runtime.evaluate",
                                       { expression, returnByValue: true, awaitPromise: true });
        if (result.exceptionDetails) {
            throw new Error(`${expression}: ${result.exceptionDetails.exception?.description ?? result.exceptionDetails.text}`);
        }
        return result.result.value;
    }

    // --- The user: real input events, as the browser's own input would deliver them ----------

    async mouse(type, x, y, button = "none", buttons = this.buttons, clickCount = 0) {
        this.mouseX = x;
        this.mouseY = y;
        await this.send("Input.dispatchMouseEvent", { type, x, y, button, buttons, clickCount });
    }
    async move(x, y) { await this.mouse("mouseMoved", x, y); }
    async down(x, y, button = "left") {
        const bit = { left: 1, right: 2, middle: 4 }[button];
        this.buttons |= bit;
        await this.mouse("mousePressed", x, y, button, this.buttons, 1);
    }
    async up(x, y, button = "left") {
        const bit = { left: 1, right: 2, middle: 4 }[button];
        this.buttons &= ~bit;
        await this.mouse("mouseReleased", x, y, button, this.buttons, 1);
    }
    async click(x, y, button = "left") {
        await this.move(x, y);
        await this.down(x, y, button);
        await this.up(x, y, button);
    }
    async wheel(x, y, deltaY) {
        await this.send("Input.dispatchMouseEvent", { type: "mouseWheel", x, y, deltaX: 0, deltaY });
    }

    // A key pressed and released: a named one (the DOM's key value: "Enter", "ArrowUp", "F10")
    // or a character, with the protocol's modifier bits (Alt 1, Ctrl 2, Meta 4, Shift 8).
    async press(key, modifiers = 0) {
        const named = NAMED_KEYS[key];
        if (!named && [...key].length !== 1) throw new Error(`no key named ${key}`);
        const { code, keyCode, text: namedText } = named ?? characterKey(key);
        const common = { key, code, windowsVirtualKeyCode: keyCode, modifiers };
        // with Ctrl, Alt or Meta a character key is a shortcut and types nothing
        const text = named ? namedText ?? "" : (modifiers & 7) ? "" : key;
        await this.send("Input.dispatchKeyEvent", { type: text ? "keyDown" : "rawKeyDown", text, unmodifiedText: text, ...common });
        await this.send("Input.dispatchKeyEvent", { type: "keyUp", ...common });
    }

    // A modifier key ("Shift", "Control", "Alt") going down or up alone; modifiers are the
    // protocol's bits held with, and after, the event.
    async keyDown(key, modifiers) {
        const { code, keyCode } = NAMED_KEYS[key];
        await this.send("Input.dispatchKeyEvent", { type: "rawKeyDown", key, code, windowsVirtualKeyCode: keyCode, modifiers });
    }
    async keyUp(key, modifiers) {
        const { code, keyCode } = NAMED_KEYS[key];
        await this.send("Input.dispatchKeyEvent", { type: "keyUp", key, code, windowsVirtualKeyCode: keyCode, modifiers });
    }

    // Typed text, one key per character, as a keyboard that has every key would send it.
    async type(text) {
        for (const character of text) await this.press(character);
    }

    // An input method composing text in the focused text box, its cursor after that many
    // characters; then committing text, which ends the composition.
    async compose(text, cursor) {
        const at = [...text].slice(0, cursor).join("").length;  // in UTF-16 units
        await this.send("Input.imeSetComposition", { text, selectionStart: at, selectionEnd: at });
    }
    async commit(text) {
        await this.send("Input.insertText", { text });
    }

    // --- What the user sees ----------------------------------------------------------------

    // A PNG of the given rectangle of the page, in device pixels of the page's scale factor.
    async screenshot(clip) {
        const { data } = await this.send("Page.captureScreenshot",
                                         { format: "png", clip: { ...clip, scale: 1 }, captureBeyondViewport: false });
        return Buffer.from(data, "base64");
    }

    async close() {
        await this.browser.send("Target.closeTarget", { targetId: this.targetId });
    }
}

const NAMED_KEYS = {
    Enter: { code: "Enter", keyCode: 13, text: "\r" },
    Escape: { code: "Escape", keyCode: 27 },
    Backspace: { code: "Backspace", keyCode: 8 },
    Tab: { code: "Tab", keyCode: 9 },
    Delete: { code: "Delete", keyCode: 46 },
    Insert: { code: "Insert", keyCode: 45 },
    Home: { code: "Home", keyCode: 36 },
    End: { code: "End", keyCode: 35 },
    PageUp: { code: "PageUp", keyCode: 33 },
    PageDown: { code: "PageDown", keyCode: 34 },
    ArrowLeft: { code: "ArrowLeft", keyCode: 37 },
    ArrowUp: { code: "ArrowUp", keyCode: 38 },
    ArrowRight: { code: "ArrowRight", keyCode: 39 },
    ArrowDown: { code: "ArrowDown", keyCode: 40 },
    Shift: { code: "ShiftLeft", keyCode: 16 },
    Control: { code: "ControlLeft", keyCode: 17 },
    Alt: { code: "AltLeft", keyCode: 18 },
};
for (let n = 1; n <= 12; ++n) NAMED_KEYS[`F${n}`] = { code: `F${n}`, keyCode: 111 + n };

// The physical key of a character, where a US keyboard has one.
function characterKey(character) {
    const upper = character.toUpperCase();
    if (/^[A-Z]$/.test(upper)) return { code: `Key${upper}`, keyCode: upper.charCodeAt(0) };
    if (/^[0-9]$/.test(character)) return { code: `Digit${character}`, keyCode: character.charCodeAt(0) };
    if (character === " ") return { code: "Space", keyCode: 32 };
    return { code: "", keyCode: 0 };
}

// --- Pictures --------------------------------------------------------------------------------

// Decodes an 8-bit RGB or RGBA PNG (what Chromium and libpng's simple writer produce) into
// {width, height, pixels}, pixels as 0xRRGGBB numbers row by row.
export function decodePng(png) {
    if (png.readUInt32BE(0) !== 0x89504e47) throw new Error("not a PNG");
    let offset = 8, width = 0, height = 0, channels = 0;
    const data = [];
    while (offset < png.length) {
        const length = png.readUInt32BE(offset);
        const type = png.toString("latin1", offset + 4, offset + 8);
        const body = png.subarray(offset + 8, offset + 8 + length);
        if (type === "IHDR") {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const depth = body[8], colour = body[9], interlace = body[12];
            if (depth !== 8 || (colour !== 2 && colour !== 6) || interlace !== 0) {
                throw new Error(`unsupported PNG (depth ${depth}, colour type ${colour}, interlace ${interlace})`);
            }
            channels = colour === 2 ? 3 : 4;
        } else if (type === "IDAT") {
            data.push(body);
        } else if (type === "IEND") {
            break;
        }
        offset += 12 + length;
    }
    const raw = inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const rows = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let i = 0; i < stride; ++i) {
            const a = i >= channels ? rows[y * stride + i - channels] : 0;
            const b = y > 0 ? rows[(y - 1) * stride + i] : 0;
            const c = i >= channels && y > 0 ? rows[(y - 1) * stride + i - channels] : 0;
            let value = line[i];
            if (filter === 1) value += a;
            else if (filter === 2) value += b;
            else if (filter === 3) value += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            rows[y * stride + i] = value & 0xff;
        }
    }
    const pixels = new Uint32Array(width * height);
    for (let i = 0; i < width * height; ++i) {
        pixels[i] = (rows[i * channels] << 16) | (rows[i * channels + 1] << 8) | rows[i * channels + 2];
    }
    return { width, height, pixels };
}
