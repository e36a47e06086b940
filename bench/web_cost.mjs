// What the programs cost in a browser page while nobody uses them, against the floor every
// page that animates pays: an empty page whose requestAnimationFrame loop does nothing, loaded
// in the same browser run. One headless Chromium; each scenario in a fresh tab, the scenarios
// interleaved, `runs` times each:
//
//   node bench/web_cost.mjs [--site build/web/site] [--runs 3] [--seconds 10]
//                           [--native build/release/bench/display_bench]
//
// For each scenario, after a second of settling, over `seconds`: the CPU time of every process
// of the browser (the sum of /proc/<pid>/task/*/schedstat, nanoseconds) and the page's main
// thread busy time (the DevTools protocol's Performance.getMetrics TaskDuration). Scenarios:
// the rAF page; listdemo, fielddemo, editdemo, menudemo, notepad (on a new file) and gallery
// as they start; editdemo-full, idle after 20 lines of 80 characters were typed into it, so
// every pass draws a full text.
// The table shows medians, per cent of one core, and the ratio to the rAF page's median.
//
// Then the frame time of an editor pass: the web_editor_pass page (bench/web_editor_pass.cpp)
// times passes of the editor's drawing with a full screen of text in the page itself, and,
// where the native display_bench is built, the same passes on the desktop in the same run.

import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { pathToFileURL } from "node:url";

import { Chromium } from "../tools/chromium.mjs";

function option(name, fallback) {
    const at = process.argv.indexOf(name);
    return at > 0 ? process.argv[at + 1] : fallback;
}
const site = resolve(option("--site", "build/web/site"));
const runs = Number(option("--runs", 3));
const seconds = Number(option("--seconds", 10));
const benchPage = resolve(option("--bench", join(site, "..", "bench", "web_editor_pass.html")));
const native = resolve(option("--native", "build/release/bench/display_bench"));

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Nanoseconds every thread of the processes has run so far.
function cpuNanoseconds(pids) {
    let total = 0;
    for (const pid of pids) {
        let tasks = [];
        try {
            tasks = readdirSync(`/proc/${pid}/task`);
        } catch {
            continue;  // ended meanwhile
        }
        for (const task of tasks) {
            try {
                total += Number(readFileSync(`/proc/${pid}/task/${task}/schedstat`, "utf8").split(" ")[0]);
            } catch {
                // ended meanwhile
            }
        }
    }
    return total;
}

async function taskSeconds(page) {
    const { metrics } = await page.send("Performance.getMetrics");
    return metrics.find((m) => m.name === "TaskDuration").value;
}

async function measure(browser, scenario) {
    const page = await browser.newPage(1000, 800);
    await page.send("Performance.enable");
    await page.goto(scenario.url);
    if (scenario.program) {
        await page.waitFor(async () => (await page.evaluate("document.documentElement.dataset.state")) === "running",
                           30, `${scenario.name} to start`);
    }
    if (scenario.prepare) await scenario.prepare(page);
    await sleep(1000);
    const pids = browser.processIds();
    const cpu0 = cpuNanoseconds(pids), task0 = await taskSeconds(page), t0 = process.hrtime.bigint();
    await sleep(seconds * 1000);
    const cpu1 = cpuNanoseconds(pids), task1 = await taskSeconds(page), t1 = process.hrtime.bigint();
    const wall = Number(t1 - t0) / 1e9;
    await page.close();
    return { browser: (cpu1 - cpu0) / 1e9 / wall * 100, main: (task1 - task0) / wall * 100 };
}

// 20 lines of 80 characters, typed as fast as the protocol takes them (the keys queue up).
async function fillEditor(page) {
    for (let row = 0; row < 20; ++row) {
        for (let i = 0; i < 80; ++i) await page.press(String.fromCharCode(33 + ((i * 7 + row) % 90)));
        await page.press("Enter");
    }
    await sleep(20 * 81 * 5 + 2000);  // the program reads one key per pass of a few ms
}

async function main() {
    if (!existsSync(join(site, "index.html"))) throw new Error(`no pages in ${site}: build them with tools/web`);
    const scratch = mkdtempSync(join(tmpdir(), "bevel-web-cost-"));
    const rafPage = join(scratch, "raf.html");
    writeFileSync(rafPage, `<!doctype html><html><body><canvas width="800" height="600"></canvas><script>
        function frame() { requestAnimationFrame(frame); }
        requestAnimationFrame(frame);
    </script></body></html>`);
    const program = (name, query = "") => ({ name, program: name, url: pathToFileURL(join(site, `${name}.html`)).href + query });
    const scenarios = [
        { name: "rAF page", url: pathToFileURL(rafPage).href },
        program("listdemo"), program("fielddemo"), program("editdemo"), program("menudemo"),
        program("notepad", "?arg=notes.txt"), program("gallery"),
        { ...program("editdemo"), name: "editdemo-full", prepare: fillEditor },
    ].filter((s) => !s.program || existsSync(join(site, `${s.program}.html`)));

    const browser = await Chromium.launch();
    const results = new Map(scenarios.map((s) => [s.name, []]));
    try {
        for (let run = 0; run < runs; ++run) {
            for (const scenario of scenarios) {
                const r = await measure(browser, scenario);
                results.get(scenario.name).push(r);
                process.stderr.write(`run ${run + 1} ${scenario.name}: browser ${r.browser.toFixed(2)} %, main thread ${r.main.toFixed(2)} %\n`);
            }
        }
        const base = results.get("rAF page");
        const baseBrowser = median(base.map((r) => r.browser)), baseMain = median(base.map((r) => r.main));
        console.log(`\n${runs} runs of ${seconds} s, medians, per cent of one core (ratio to the rAF page)\n`);
        console.log("| scenario        | whole browser | / rAF | main thread | / rAF |");
        console.log("|-----------------|--------------:|------:|------------:|------:|");
        for (const [name, list] of results) {
            const b = median(list.map((r) => r.browser)), m = median(list.map((r) => r.main));
            console.log(`| ${name.padEnd(15)} | ${b.toFixed(2).padStart(13)} | ${(b / baseBrowser).toFixed(2).padStart(5)} | ${m.toFixed(2).padStart(11)} | ${(m / baseMain).toFixed(2).padStart(5)} |`);
        }

        if (existsSync(benchPage)) {
            const page = await browser.newPage(1000, 800);
            await page.goto(pathToFileURL(benchPage).href);
            await page.waitFor(() => page.console.some((c) => c.text.startsWith("done")), 120, "the editor pass bench");
            console.log("\nEditor pass in the page (bench/web_editor_pass.cpp):\n");
            for (const c of page.console) if (c.type === "log" && c.text !== "done") console.log(c.text);
        } else {
            console.log(`\n(no ${benchPage}: the editor pass is not measured)`);
        }
        if (existsSync(native)) {
            const json = JSON.parse(execFileSync(native, ["--benchmark_filter=EditorPass", "--benchmark_format=json"],
                                                 { encoding: "utf8", stdio: ["ignore", "pipe", "ignore"] }));
            console.log(`\nThe same passes on the desktop (${native}, headless display):\n`);
            for (const b of json.benchmarks) console.log(`${b.name}: ${(b.cpu_time / 1000).toFixed(2)} us`);
        }
    } finally {
        await browser.close();
        rmSync(scratch, { recursive: true, force: true });
    }
}

main().catch((error) => {
    console.error(`web_cost: ${error.stack ?? error}`);
    process.exit(1);
});
