// The real window in the browser: the page's canvas shows the screen, the page's events become
// buffered keys and the pointer, and performance.now() keeps time.
//
// The canvas holds the screen at its logical size and is shown that many CSS pixels large
// (times the scale), drawn `image-rendering: pixelated`, so a page at a device pixel ratio of
// 2 shows every pixel as a sharp 2 x 2 block. On a page narrower than that (a phone) a window
// of fixed size is shown smaller, to fit the page's width, and smoothly scaled, since below
// one CSS pixel a pixel no longer has a sharp block of its own; the page says so (#scaled).
// A window the user may resize keeps to the page's width instead, down to its minimum. A
// present copies the changed rectangle into an RGBA copy of the screen and puts only that
// rectangle into the canvas.
//
// The page stays usable around the program. The keyboard is the program's while the canvas
// has the focus (or nothing has); Esc and then Tab or Shift+Tab hand the Tab to the browser,
// which moves the focus on (webKeyLeavesCanvas; the page says how). The wheel over the canvas
// scrolls the page until the program first reads the wheel (readWheel; a desktop-mode poll
// does), and from then on is the program's.
//
// The program's loop runs unchanged: built with ASYNCIFY, sleep() hands the browser back its
// thread, and the page's events arrive only then. So every reading between two waits agrees
// by itself; as in the SDL driver the pointer is sampled once per wait, and button changes
// and crossings are kept until read, so a press and a release within one wait are seen in
// two passes. The page's script (the EM_JS functions below) only forwards events; what they
// mean is decided here and in web_keys.cpp.
//
// A wait ends early when an event arrives, so input is taken at once; with nothing to read,
// a short wait lasts up to IDLE_WAIT_MS, a display frame, instead of its milliseconds. A
// polling program then wakes about as often as the page is drawn: idle, it costs little more
// than a page that animates (bench/web_cost.mjs), and what it times with timerSeconds
// (an arrow button's repeat) keeps a frame's precision.
//
// The window's close button is a page-level "close" control (the element with id "close",
// made beside the canvas when the page has none); pressing it delivers the close key.
//
// A window the user may resize is the canvas in a frame with the browser's resize grip at its
// bottom right corner, in a margin of the frame's own right of the canvas: dragging it is dragging
// the window's corner, and the canvas takes the frame's size inside that margin (in whole
// logical pixels, not below the minimum) at the program's next poll. Full screen puts that
// frame on the whole screen, where the canvas takes the screen's size.
//
// The clipboard: a page may not read the system's clipboard at will, only when the user
// pastes. So Ctrl+V is left to the browser, whose paste event hands over the system's text
// before the program reads the key, and the driver keeps that text, or what the program put
// on the clipboard last, which also goes to the system's clipboard where the browser lets it.
//
// The UTF-8 text mode's input method: a browser composes only in a text box, so in the mode
// the keys go to an unseen one of the page's own over the canvas (id "input-method"), placed
// where the program shows the composition. Its composition events become the composition and
// SCAN_COMPOSITION keys, the text committed one key per character, as the SDL window gives them.

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include <bevel/draw/utf8.h>

#include "driver.h"
#include "key_queue.h"
#include "web_keys.h"

namespace bevel {

namespace {

constexpr size_t MOUSE_CHANGE_LIMIT = 256;    // pointer changes nobody reads, likewise
constexpr size_t EVERY_CHANGE_LIMIT = 65536;  // ... while every change is to reach the program
constexpr double LONGEST_WAIT_MS = 1e9;       // a wait for input with no deadline
constexpr int32_t KEY_TEXT_SIZE = 64;         // the longest `key` value taken, with its zero
constexpr int32_t IDLE_WAIT_MS = 16;          // a short wait with no input to read, at most

// What a keydown is to the page (WebDriver::keyDown); the page's script knows them as numbers.
enum KeyTaken : int32_t { KEY_NOT_OURS = 0, KEY_OURS = 1, KEY_PASTE = 2 };

// --- The page's side ------------------------------------------------------------------------
// JavaScript, which the C++ formatter would break
// clang-format off

// Finds (or makes) the canvas and the close control, sizes the canvas and starts forwarding
// events to the exported functions at the end of this file. keyText receives each keydown's
// `key` value. Returns 0 when the page has no document or the canvas cannot draw.
EM_JS(int, webOpen, (int width, int height, int scale, char* keyText, int keyTextSize), {
    if (typeof document === "undefined") return 0;
    var canvas = document.getElementById("screen") || document.querySelector("canvas");
    if (!canvas) {
        canvas = document.createElement("canvas");
        document.body.appendChild(canvas);
    }
    var context = canvas.getContext("2d", {alpha : false});
    if (!context) return 0;
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width * scale + "px";
    canvas.style.height = height * scale + "px";
    canvas.style.imageRendering = "pixelated";
    canvas.style.touchAction = "none";  // a finger drags like the mouse instead of scrolling
    if (canvas.tabIndex < 0) canvas.tabIndex = 0;
    var close = document.getElementById("close");
    if (!close) {
        close = document.createElement("button");
        close.id = "close";
        close.textContent = "close";
        canvas.insertAdjacentElement("afterend", close);
    }
    close.disabled = false;

    var web = {canvas : canvas, context : context, close : close, image : null, imageAt : 0,
               inside : false, listeners : [], wake : null, input : null};
    // the keys go to the input method's box while there is one (webInputMethod), else to the
    // canvas
    web.focus = function() {
        if (web.input) web.input.focus({preventScroll : true});
        else canvas.focus();
    };
    function listen(target, type, handler) {
        target.addEventListener(type, handler, {passive : false});  // each may preventDefault
        web.listeners.push([ target, type, handler ]);
    }
    function wake() {  // the program's wait ends: there is input to read
        if (web.wake) web.wake();
    }
    function pointer(event) {
        var box = canvas.getBoundingClientRect();
        _bevelWebPointer(event.clientX - box.left - canvas.clientLeft,
                         event.clientY - box.top - canvas.clientTop, event.buttons,
                         web.inside ? 1 : 0, canvas.clientWidth, canvas.clientHeight);
        wake();
    }
    listen(canvas, "pointerenter", function(event) {
        web.inside = true;
        pointer(event);
    });
    listen(canvas, "pointerleave", function(event) {
        web.inside = false;
        pointer(event);
    });
    listen(canvas, "pointermove", pointer);
    listen(canvas, "pointerdown", function(event) {
        // held buttons keep reporting to the canvas, also outside it, until released
        canvas.setPointerCapture(event.pointerId);
        web.focus();
        event.preventDefault();
        pointer(event);
    });
    listen(canvas, "pointerup", pointer);
    listen(canvas, "pointercancel", pointer);  // the browser took the pointer: buttons up
    listen(canvas, "contextmenu", function(event) { event.preventDefault(); });
    function elsewhere(event) {  // typing meant for another part of the page (a field, a link),
        var target = event.target;  // or for the input method composing in its box
        if (web.input && target === web.input) return event.isComposing || event.keyCode === 229;
        // the accessible mirror's elements stand for the program's gadgets: their keys are its
        return event.isComposing || (target && target !== canvas && target !== document.body &&
                                     target !== document.documentElement &&
                                     !(web.mirror && web.mirror.contains(target)));
    }
    function modifiers(event) {
        return (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0) |
               (event.metaKey ? 8 : 0) |
               (event.getModifierState && event.getModifierState("AltGraph") ? 16 : 0);
    }
    listen(window, "keydown", function(event) {
        if (elsewhere(event)) return;
        stringToUTF8(event.key, keyText, keyTextSize);
        var taken = _bevelWebKeyDown(modifiers(event));
        if (taken == 1) event.preventDefault();  // ours, not the browser's
        if (taken != 2) wake();  // the paste key waits for its paste event, which follows
    });
    listen(window, "keyup", function(event) {
        if (elsewhere(event)) return;
        _bevelWebKeyUp(modifiers(event));
        wake();  // the modifiers held changed
    });
    listen(canvas, "wheel", function(event) {
        if (!web.wheelTaken) return;  // a program that never read the wheel leaves it to the page
        event.preventDefault();       // the canvas scrolls its own content, not the page
        _bevelWebWheel(event.deltaY, event.deltaMode);
        wake();
    });
    listen(window, "paste", function(event) {
        if (elsewhere(event) || !event.clipboardData) return;
        var text = event.clipboardData.getData("text/plain");
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        if (!at) return;
        stringToUTF8(text, at, size);
        _bevelWebPaste(at);
        _free(at);
        event.preventDefault();
        wake();
    });
    listen(close, "click", function() {
        _bevelWebClose();
        web.focus();
        wake();
    });
    // a window of fixed size narrower than the page is shown smaller, smoothly
    web.fit = function() {
        var width = canvas.width * scale, height = canvas.height * scale;
        var room = canvas.parentNode ? canvas.parentNode.clientWidth : 0;
        var shrink = !web.frame && room > 0 && room < width ? room / width : 1;
        canvas.style.width = Math.floor(width * shrink) + "px";
        canvas.style.height = Math.floor(height * shrink) + "px";
        canvas.style.imageRendering = shrink < 1 ? "auto" : "pixelated";
        var note = document.getElementById("scaled");
        if (note) note.hidden = shrink === 1;
    };
    listen(window, "resize", web.fit);
    web.fit();
    Module["bevelWeb"] = web;
    canvas.focus();
    return 1;
});

// From now on the wheel over the canvas is the program's, not the page's.
EM_JS(void, webTakeWheel, (), {
    var web = Module["bevelWeb"];
    if (web) web.wheelTaken = true;
});

// Puts the rectangle (x, y, w, h) of the RGBA screen copy at rgba into the canvas.
EM_JS(void, webPut, (const unsigned char* rgba, int width, int height, int x, int y, int w, int h), {
    var web = Module["bevelWeb"];
    if (!web) return;
    // the view is made anew when the memory grew (the old buffer is then detached)
    if (!web.image || web.imageAt !== rgba || web.image.data.buffer !== HEAPU8.buffer ||
        web.image.width !== width || web.image.height !== height) {
        web.image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                  width, height);
        web.imageAt = rgba;
    }
    web.context.putImageData(web.image, 0, 0, x, y, w, h);
});

// Offers UTF-8 text to the system's clipboard; the browser may refuse without a word.
EM_JS(void, webWriteClipboard, (const char* utf8), {
    var text = UTF8ToString(utf8);
    if (navigator.clipboard && navigator.clipboard.writeText) {
        navigator.clipboard.writeText(text).catch(function() {});
    }
});

// Gives the browser the thread for the given milliseconds, or until the page's next event
// (the handlers above call wake).
EM_ASYNC_JS(void, webWait, (int milliseconds), {
    await new Promise(function(resume) {
        var web = Module["bevelWeb"];
        var timer = setTimeout(function() { done(); }, milliseconds);
        function done() {
            clearTimeout(timer);
            if (web && web.wake === done) web.wake = null;
            resume();
        }
        if (web) web.wake = done;
    });
});

// The page is called what the window is.
EM_JS(void, webSetTitle, (const char* utf8), {
    if (typeof document !== "undefined") document.title = UTF8ToString(utf8);
});

// Puts the canvas in a frame the user resizes by its corner, no smaller than the minimum, and
// reports each new size of the frame in logical pixels. Returns 0 when the page cannot.
EM_JS(int, webResizable, (int minWidth, int minHeight, int scale), {
    var web = Module["bevelWeb"];
    if (!web || typeof ResizeObserver === "undefined") return 0;
    var canvas = web.canvas;
    // the grip sits in the frame's bottom right corner, in a margin of its own beside the canvas
    var frame = document.createElement("div");
    frame.id = "screen-frame";
    frame.style.cssText = "display: inline-block; overflow: hidden; resize: both; " +
                          "vertical-align: top; padding: 0 12px 0 0; background: #ccc; " +
                          "max-width: calc(100% - 12px)";
    frame.style.minWidth = minWidth * scale + "px";
    frame.style.minHeight = minHeight * scale + "px";
    frame.style.width = canvas.style.width;
    frame.style.height = canvas.style.height;
    canvas.parentNode.insertBefore(frame, canvas);
    frame.appendChild(canvas);
    var shown = [ canvas.width, canvas.height ];
    web.observer = new ResizeObserver(function(entries) {
        var box = entries[entries.length - 1].contentRect;  // inside the grip's margin
        var w = Math.max(Math.floor(box.width / scale), minWidth, 1);
        var h = Math.max(Math.floor(box.height / scale), minHeight, 1);
        if (w === shown[0] && h === shown[1]) return;
        shown = [ w, h ];
        _bevelWebResize(w, h);
        if (web.wake) web.wake();
    });
    web.observer.observe(frame);
    web.frame = frame;
    return 1;
});

// The canvas at a new logical size, shown scale times as large.
EM_JS(void, webSetCanvasSize, (int width, int height, int scale), {
    var web = Module["bevelWeb"];
    if (!web) return;
    web.canvas.width = width;
    web.canvas.height = height;
    web.fit();
    web.image = null;
});

// Asks the browser for full screen (of the canvas's frame) or back; 0 when it has no way.
EM_JS(int, webFullScreen, (int on), {
    var web = Module["bevelWeb"];
    if (!web || !web.frame || !web.frame.requestFullscreen) return 0;
    var done = function() {};
    if (on) {
        if (document.fullscreenElement !== web.frame) web.frame.requestFullscreen().catch(done);
    } else if (document.fullscreenElement) {
        document.exitFullscreen().catch(done);
    }
    return 1;
});

// The UTF-8 text mode's input method: the keys go to a text box of the page's own, unseen
// over the canvas, where the browser's input method composes. Each change of the composition
// and the text it commits (or text that came without a key) go to the program; the box is kept
// empty. Off: the box goes and the keys go to the canvas again.
EM_JS(void, webInputMethod, (int on), {
    var web = Module["bevelWeb"];
    if (!web || (on != 0) === (web.input !== null)) return;
    var focused = document.activeElement === web.canvas || document.activeElement === web.input;
    if (!on) {
        web.input.remove();
        web.input = null;
        if (focused) web.focus();
        return;
    }
    var input = document.createElement("textarea");
    input.id = "input-method";
    input.autocomplete = "off";
    input.spellcheck = false;
    input.style.cssText = "position: fixed; left: 0; top: 0; width: 1px; height: 1px; " +
                          "opacity: 0; padding: 0; border: 0; margin: 0; resize: none; " +
                          "overflow: hidden; pointer-events: none";
    document.body.appendChild(input);
    web.input = input;
    function send(deliver, text, cursor) {
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        if (!at) return;
        stringToUTF8(text, at, size);
        deliver(at, cursor);
        _free(at);
        if (web.wake) web.wake();
    }
    function listen(type, handler) {
        input.addEventListener(type, handler);
        web.listeners.push([ input, type, handler ]);
    }
    listen("input", function(event) {
        if (event.isComposing) {  // the cursor in characters, not UTF-16 units
            var cursor = Array.from(input.value.slice(0, input.selectionStart)).length;
            send(_bevelWebCompose, input.value, cursor);
        } else if (input.value) {
            var text = input.value;
            input.value = "";
            send(_bevelWebCommit, text, 0);
        }
    });
    listen("compositionend", function(event) {
        input.value = "";
        send(_bevelWebCommit, event.data || "", 0);
    });
    if (focused) web.focus();
});

// Puts the input method's box where the program shows the composition (logical pixels), so
// the input method's own window opens beside it.
EM_JS(void, webPlaceInput, (int x, int y, int width, int height), {
    var web = Module["bevelWeb"];
    if (!web || !web.input) return;
    var canvas = web.canvas;
    var box = canvas.getBoundingClientRect();
    var scale = canvas.width > 0 ? canvas.clientWidth / canvas.width : 1;
    web.input.style.left = box.left + canvas.clientLeft + x * scale + "px";
    web.input.style.top = box.top + canvas.clientTop + y * scale + "px";
    web.input.style.height = Math.max(height * scale, 1) + "px";
});

// The accessible tree (gui/accessible.h's JSON) as hidden elements over the canvas, each with
// the ARIA role, name, states and value of its node, at its node's box: a screen reader reads
// them, and its activation of one (a click on it) or its moving the focus there becomes a
// request the program takes in its next pass. Invisible and letting the pointer through, so
// what the user sees and clicks is the canvas alone. Elements are kept by the node's id, so
// the focused one stays while the rest changes. "" takes the mirror away.
EM_JS(void, webMirrorAccessible, (const char* json), {
    var web = Module["bevelWeb"];
    if (!web) return;
    var text = UTF8ToString(json);
    if (!text) {
        if (web.mirror) web.mirror.remove();
        web.mirror = null;
        return;
    }
    var ROLES = {
        "window" : "application", "dialog" : "dialog", "push button" : "button",
        "toggle button" : "switch", "check box" : "checkbox", "radio button" : "radio",
        "radio group" : "radiogroup", "list" : "listbox", "list item" : "option",
        "text" : "textbox", "slider" : "slider", "progress bar" : "progressbar",
        "spin button" : "spinbutton", "scroll bar" : "scrollbar", "menu bar" : "menubar",
        "menu" : "menuitem", "menu item" : "menuitem", "label" : "", "group" : "group",
        "separator" : "separator", "tab list" : "tablist", "tab" : "tab", "table" : "grid",
        "row" : "row", "cell" : "gridcell", "column header" : "columnheader", "tree" : "tree",
        "tree item" : "treeitem", "combo box" : "combobox", "tooltip" : "tooltip",
        "image" : "img", "tool bar" : "toolbar", "tab panel" : "tabpanel"
    };
    var canvas = web.canvas;
    if (!web.mirror) {
        var mirror = document.createElement("div");
        mirror.id = "screen-accessible";
        mirror.style.cssText = "position: absolute; overflow: hidden; pointer-events: none; " +
                               "opacity: 0; margin: 0; padding: 0";
        document.body.appendChild(mirror);
        web.mirror = mirror;
        web.mirrored = {};  // the elements by node id
        web.request = function(request) {
            var size = lengthBytesUTF8(request) + 1;
            var at = _malloc(size);
            if (!at) return;
            stringToUTF8(request, at, size);
            _bevelWebAccessible(at);
            _free(at);
            if (web.wake) web.wake();
        };
    }
    var box = canvas.getBoundingClientRect();
    var scale = canvas.width > 0 ? canvas.clientWidth / canvas.width : 1;
    var mirror = web.mirror;
    mirror.style.left = box.left + window.scrollX + canvas.clientLeft + "px";
    mirror.style.top = box.top + window.scrollY + canvas.clientTop + "px";
    mirror.style.width = canvas.clientWidth + "px";
    mirror.style.height = canvas.clientHeight + "px";
    var seen = {};
    var focused = null, focusedNode = null;
    function element(node) {
        var el = web.mirrored[node.id];
        if (!el) {
            el = document.createElement("div");
            el.id = node.id;
            el.addEventListener("click", function() {
                var actions = el.dataset.actions ? el.dataset.actions.split(" ") : [];
                if (actions.length) web.request("act " + el.id + " " + actions[0]);
            });
            el.addEventListener("focus", function() {
                if (!web.focusing) web.request("focus " + el.id);
            });
            web.mirrored[node.id] = el;
        }
        return el;
    }
    function set(el, name, value) {
        if (value === null || value === undefined) {
            if (el.hasAttribute(name)) el.removeAttribute(name);
        } else if (el.getAttribute(name) !== String(value)) {
            el.setAttribute(name, String(value));
        }
    }
    // node's element inside parent, whose box begins at (originX, originY) screen pixels
    function place(node, parent, originX, originY, at) {
        var el = element(node);
        seen[node.id] = true;
        var states = {};
        node.states.forEach(function(s) { states[s] = true; });
        var role = ROLES[node.role];
        set(el, "role", role ? role : null);
        var named = node.name && node.role !== "label" && node.role !== "text";
        set(el, "aria-label", named || (node.role === "text" && node.name) ? node.name : null);
        set(el, "aria-disabled", states.enabled ? null : "true");
        el.hidden = !states.visible && node.role !== "menu item";
        set(el, "aria-checked", states.checkable ? (states.checked ? "true" : "false") : null);
        set(el, "aria-selected", states.selectable ? (states.selected ? "true" : "false") : null);
        set(el, "aria-expanded", node.role === "menu" || states.expandable ? (states.expanded ? "true" : "false") : null);
        set(el, "aria-haspopup", node.role === "menu" ? "menu" : null);
        set(el, "aria-modal", states.modal ? "true" : null);
        set(el, "aria-multiline", node.role === "text" ? (states["multi-line"] ? "true" : "false") : null);
        set(el, "aria-readonly", node.role === "text" && !states.editable ? "true" : null);
        set(el, "aria-orientation", states.vertical ? "vertical" : states.horizontal ? "horizontal" : null);
        set(el, "aria-valuenow", node.value);
        set(el, "aria-valuemin", node.min);
        set(el, "aria-valuemax", node.max);
        set(el, "tabindex", states.focusable ? "-1" : null);
        el.dataset.actions = node.actions.join(" ");
        var b = node.box;
        el.style.cssText = "position: absolute; overflow: hidden; margin: 0; padding: 0; " +
                           "left: " + (b[0] - originX) * scale + "px; top: " +
                           (b[1] - originY) * scale + "px; width: " + b[2] * scale +
                           "px; height: " + b[3] * scale + "px";
        if (states.focused) {
            focused = el;
            focusedNode = node;
        }
        if (parent.childNodes[at] !== el) parent.insertBefore(el, parent.childNodes[at] || null);
        // a label's or a text's words are its content; the others hold their children
        if (node.role === "label" || node.role === "text") {
            var words = node.role === "label" ? node.name : node.text;
            if (el.textContent !== words || el.children.length) el.textContent = words;
            return;
        }
        var children = node.children || [];
        // a menu's entries hang in a pull-down of its own
        var holder = el;
        if (node.role === "menu") {
            holder = el.querySelector(":scope > [role=menu]");
            if (!holder) {
                holder = document.createElement("div");
                holder.setAttribute("role", "menu");
                el.appendChild(holder);
            }
            set(holder, "aria-label", node.name);
            holder.style.cssText = "position: absolute; left: 0; top: 0";
            originY = 0;
            originX = b[0];
        }
        for (var i = 0; i < children.length; ++i) place(children[i], holder, b[0], b[1], i);
        while (holder.childNodes.length > children.length) holder.removeChild(holder.lastChild);
    }
    var tree = JSON.parse(text);
    place(tree, mirror, 0, 0, 0);
    while (mirror.childNodes.length > 1) mirror.removeChild(mirror.lastChild);
    Object.keys(web.mirrored).forEach(function(id) {
        if (!seen[id]) delete web.mirrored[id];
    });
    // the page's focus follows the program's: on the focused gadget's element, or back on the
    // canvas when none has it
    // a text with the focus in the UTF-8 mode keeps it in the input method's box, which is named
    // as that text, so what is typed there can still be composed
    var typing = web.input && focusedNode && focusedNode.role === "text" &&
                 (focusedNode.states.indexOf("editable") >= 0);
    if (web.input) {
        set(web.input, "role", typing ? "textbox" : null);
        set(web.input, "aria-label", typing ? focusedNode.name : null);
        if (typing) focused = web.input;
    }
    web.focusing = true;
    if (focused && document.activeElement !== focused) {
        focused.focus({preventScroll : true});
    } else if (!focused && mirror.contains(document.activeElement)) {
        web.focus();
    }
    web.focusing = false;
});

// Stops forwarding events; the canvas keeps showing the last frame.
EM_JS(void, webClose, (), {
    var web = Module["bevelWeb"];
    if (!web) return;
    web.listeners.forEach(function(l) { l[0].removeEventListener(l[1], l[2]); });
    if (web.input) web.input.remove();
    if (web.observer) web.observer.disconnect();
    web.close.disabled = true;
    if (web.mirror) web.mirror.remove();
    Module["bevelWeb"] = null;
});
// clang-format on

// --- The driver -----------------------------------------------------------------------------

class WebDriver final : public DisplayDriver {
public:
    bool open(int32_t width, int32_t height, int32_t scale, std::string* error) override {
        close();
        if (scale == 0) scale = 1;  // CSS pixels already follow the display's density
        rgba_.assign(static_cast<size_t>(width) * height * 4, 0);
        for (size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 0xFF;
        scale_ = scale;
        if (!webOpen(width, height, scale, keyText_, KEY_TEXT_SIZE)) {
            rgba_ = {};
            if (error) *error = "no canvas to draw on in this page";
            return false;
        }
        width_ = width;
        height_ = height;
        open_ = true;
        keyQueueReset(&keys_, 0);
        mouseChanges_.clear();
        sampleQueued_ = sampleRead_ = false;
        pointer_ = sampled_ = {-1, -1, -1};  // outside until the pointer first moves
        wheel_ = 0;
        wheelRest_ = 0;
        wheelTaken_ = afterEscape_ = false;
        return true;
    }

    void close() override {
        if (!open_) return;
        webClose();
        open_ = false;
        resizable_ = resizePending_ = false;
        composition_ = {};
        rgba_ = {};
        keyQueueReset(&keys_, 0);
        mouseChanges_.clear();
        requests_.clear();
        pointer_ = sampled_ = {-1, -1, -1};
        wheel_ = 0;
    }

    void present(const Colour* pixels, int32_t width, int32_t height,
                 const PixelRect& changed) override {
        presentRects(pixels, width, height, &changed, 1);
    }

    // Each rectangle is converted and put into the canvas on its own.
    void presentRects(const Colour* pixels, int32_t width, int32_t height, const PixelRect* rects,
                      int32_t count) override {
        if (!open_) return;
        if (width != width_ || height != height_) {
            if (!resizable_) return;
            // the display took the frame's size: a canvas of that size, drawn whole
            rgba_.assign(static_cast<size_t>(width) * height * 4, 0);
            for (size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 0xFF;
            width_ = width;
            height_ = height;
            webSetCanvasSize(width, height, scale_);
        }
        for (int32_t i = 0; i < count; ++i) {
            PixelRect r = {std::max(rects[i].x0, 0), std::max(rects[i].y0, 0),
                           std::min(rects[i].x1, width - 1), std::min(rects[i].y1, height - 1)};
            if (r.empty()) continue;
            // 0xAARRGGBB to the canvas's R, G, B, A bytes, always opaque
            for (int32_t y = r.y0; y <= r.y1; ++y) {
                const Colour* in = pixels + static_cast<size_t>(y) * width;
                unsigned char* out = rgba_.data() + (static_cast<size_t>(y) * width + r.x0) * 4;
                for (int32_t x = r.x0; x <= r.x1; ++x, out += 4) {
                    Colour c = in[x];
                    out[0] = static_cast<unsigned char>(c >> 16);
                    out[1] = static_cast<unsigned char>(c >> 8);
                    out[2] = static_cast<unsigned char>(c);
                }
            }
            webPut(rgba_.data(), width, height, r.x0, r.y0, r.x1 - r.x0 + 1, r.y1 - r.y0 + 1);
        }
    }

    MouseState mouse() override {
        if (!open_) return {-1, -1, -1};
        sampleRead_ = true;
        return sampled_;
    }

    std::string key() override { return keyQueueTake(&keys_); }

    int32_t modifiers() override { return keys_.reported; }

    int32_t wheel() override {
        if (open_ && !wheelTaken_) {
            wheelTaken_ = true;
            webTakeWheel();
        }
        int32_t steps = wheel_;
        wheel_ = 0;
        return steps;
    }

    void setControlCodes(bool on) override { controlCodes_ = on; }

    // --- The UTF-8 text mode: typed text as UTF-8 keys, the input method's composition ---
    void setUtf8(bool on) override {
        utf8_ = on;
        if (!on) composition_ = {};
        if (open_) webInputMethod(on ? 1 : 0);
    }
    Composition composition() override { return composition_; }
    void setCompositionPlace(int32_t x, int32_t y, int32_t width, int32_t height) override {
        if (open_ && utf8_) webPlaceInput(x, y, width, height);
    }

    void setEveryChange(bool on) override { everyChange_ = on; }

    void setTitle(const std::string& utf8) override { webSetTitle(utf8.c_str()); }

    std::string clipboard() override { return open_ ? clipboard_ : ""; }

    bool setClipboard(const std::string& utf8) override {
        if (!open_) return false;
        clipboard_ = utf8;
        webWriteClipboard(utf8.c_str());
        return true;
    }

    void sleep(int32_t milliseconds) override {
        milliseconds = std::max(milliseconds, 0);
        const bool buffered = !keys_.keys.empty() || !mouseChanges_.empty() || wheel_ != 0;
        webWait(open_ && !buffered ? std::max(milliseconds, IDLE_WAIT_MS) : milliseconds);
        sample();
    }

    // The page's events end the wait (they call wake); so does the deadline.
    void wait(double until) override {
        double milliseconds = 0;
        if (!unread()) {
            milliseconds = std::isinf(until) ? LONGEST_WAIT_MS : (until - seconds()) * 1000.0;
            milliseconds = std::clamp(std::ceil(milliseconds), 0.0, LONGEST_WAIT_MS);
        }
        webWait(static_cast<int>(milliseconds));
        sample();
    }

    double seconds() override { return emscripten_get_now() / 1000.0; }

    bool setResizable(int32_t* minWidth, int32_t* minHeight) override {
        resizable_ = open_ && webResizable(*minWidth, *minHeight, scale_) != 0;
        return resizable_;
    }

    bool resized(int32_t* width, int32_t* height) override {
        if (!resizePending_) return false;
        resizePending_ = false;
        *width = frameWidth_;
        *height = frameHeight_;
        return true;
    }

    bool setFullScreen(bool on) override { return resizable_ && webFullScreen(on ? 1 : 0) != 0; }

    void mirrorAccessible(const std::string& json) override {
        if (open_) webMirrorAccessible(json.c_str());
    }

    bool mirrorsAccessible() override { return open_; }

    std::string accessibleRequest() override {
        if (requests_.empty()) return "";
        std::string request = std::move(requests_.front());
        requests_.pop_front();
        return request;
    }

    // A screen reader's request through the page's mirror.
    void accessibleAsked(const char* request) {
        if (open_ && requests_.size() < MOUSE_CHANGE_LIMIT) requests_.push_back(request);
    }

    // The canvas's frame took a new size, in logical pixels.
    void frameResized(int32_t width, int32_t height) {
        if (!resizable_) return;
        frameWidth_ = width;
        frameHeight_ = height;
        resizePending_ = true;
    }

    // --- What the page's events deliver ---------------------------------------------------

    void pointer(double x, double y, int32_t buttons, bool inside, double cssWidth,
                 double cssHeight) {
        if (!open_) return;
        MouseState now = webMouseState(x, y, buttons, inside, cssWidth, cssHeight, width_, height_);
        // button changes and crossings are kept until read, so that none is missed
        bool noted = now.buttons != pointer_.buttons || (now.x < 0) != (pointer_.x < 0);
        pointer_ = now;
        if (!noted) return;
        const size_t limit = everyChange_ ? EVERY_CHANGE_LIMIT : MOUSE_CHANGE_LIMIT;
        if (mouseChanges_.size() >= limit) mouseChanges_.pop_front();
        mouseChanges_.push_back(now);
    }

    // What the page does with the keydown: KEY_OURS, the browser leaves it alone; KEY_PASTE
    // (Ctrl+V), the browser goes on to its paste event, which brings the clipboard's text
    // before the program is woken; KEY_NOT_OURS, a key that gives no bytes, or the Tab that
    // leaves the canvas.
    int32_t keyDown(uint32_t modifiers) {
        if (!open_) return KEY_NOT_OURS;
        keyText_[KEY_TEXT_SIZE - 1] = '\0';
        keys_.held = webModifiers(modifiers);
        std::vector<std::string> keys = webKeyDownKeys(keyText_, modifiers, controlCodes_, utf8_);
        if (webKeyLeavesCanvas(keys, &afterEscape_)) return KEY_NOT_OURS;
        bool paste = keys.size() == 1 && keys[0] == std::string(1, static_cast<char>(KEY_CTRL_V));
        for (std::string& key : keys) keyQueuePush(&keys_, std::move(key));
        return keys.empty() ? KEY_NOT_OURS : paste ? KEY_PASTE : KEY_OURS;
    }

    void keyUp(uint32_t modifiers) {
        if (open_) keys_.held = webModifiers(modifiers);
    }

    void turnWheel(double deltaY, int32_t deltaMode) {
        if (open_) wheel_ += webWheelSteps(deltaY, deltaMode, &wheelRest_);
    }

    void paste(const char* utf8) {
        if (open_) clipboard_ = utf8;
    }

    // The input method's composition changed: kept, and the key that says so.
    void compose(const char* utf8, int32_t cursor) {
        if (!open_ || !utf8_) return;
        composition_ = {utf8, std::max(cursor, 0)};
        keyQueuePush(&keys_, keyExtendedBytes(SCAN_COMPOSITION));
    }

    // The composition ends with this text typed, one key per character ("" cancels it).
    void commit(const char* utf8) {
        if (!open_ || !utf8_) return;
        compose("", 0);
        const std::string text = utf8;
        for (size_t at = 0; at < text.size();) {
            const size_t length = static_cast<size_t>(utf8At(text, at).length);
            keyQueuePush(&keys_, text.substr(at, length));
            at += length;
        }
    }

    void closeButton() {
        if (open_) keyQueuePush(&keys_, keyExtendedBytes(SCAN_CLOSE_WINDOW));
    }

private:
    // The next reading: the oldest change not yet read, else the pointer as it is now. With
    // every change kept, a change nobody has read yet stays the reading.
    void sample() {
        if (everyChange_ && sampleQueued_ && !sampleRead_) return;
        sampleQueued_ = !mouseChanges_.empty();
        sampleRead_ = false;
        if (mouseChanges_.empty()) {
            sampled_ = pointer_;
        } else {
            sampled_ = mouseChanges_.front();
            mouseChanges_.pop_front();
        }
    }

    bool unread() const {
        return !keys_.keys.empty() || !mouseChanges_.empty() || wheel_ != 0 || !requests_.empty() ||
               (sampleQueued_ && !sampleRead_) ||
               (sampled_.x != pointer_.x || sampled_.y != pointer_.y) || resizePending_;
    }

    bool open_ = false;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t scale_ = 1;
    bool resizable_ = false;
    bool resizePending_ = false;  // the frame's size, not yet taken by the display
    int32_t frameWidth_ = 0;
    int32_t frameHeight_ = 0;
    std::vector<unsigned char> rgba_;  // the screen as shown, in the canvas's byte order
    KeyQueue keys_;         // typed and not yet read; its held modifiers after the last key event
    int32_t wheel_ = 0;     // steps not yet read
    double wheelRest_ = 0;  // less than a step, turned so far
    bool controlCodes_ = false;
    bool wheelTaken_ = false;   // the program has read the wheel: the page no longer scrolls
    bool afterEscape_ = false;  // the last keydown that gave keys gave Esc (webKeyLeavesCanvas)
    bool utf8_ = false;
    Composition composition_;  // the input method's, as its page's box last showed it
    std::string clipboard_;    // UTF-8: pasted into the page, or set by the program, last
    std::deque<MouseState> mouseChanges_;  // pointer readings not yet taken, oldest first
    MouseState pointer_ = {-1, -1, -1};    // the pointer as the last event left it
    MouseState sampled_ = {-1, -1, -1};    // what mouse() reports until the next wait
    bool sampleQueued_ = false;            // sampled_ is one of the changes
    bool sampleRead_ = false;              // mouse() reported sampled_
    bool everyChange_ = false;             // no change is dropped (setEveryChange)
    char keyText_[KEY_TEXT_SIZE] = {};
    std::deque<std::string> requests_;  // from the accessible mirror, not yet taken
};

WebDriver web;

}  // namespace

DisplayDriver* webDriver() { return &web; }

}  // namespace bevel

// Called by the page's event handlers (above), while the program waits in sleep().
extern "C" {
EMSCRIPTEN_KEEPALIVE void bevelWebPointer(double x, double y, int buttons, int inside,
                                          double cssWidth, double cssHeight) {
    bevel::web.pointer(x, y, buttons, inside != 0, cssWidth, cssHeight);
}
EMSCRIPTEN_KEEPALIVE int bevelWebKeyDown(unsigned modifiers) {
    return bevel::web.keyDown(modifiers);
}
EMSCRIPTEN_KEEPALIVE void bevelWebKeyUp(unsigned modifiers) { bevel::web.keyUp(modifiers); }
EMSCRIPTEN_KEEPALIVE void bevelWebWheel(double deltaY, int deltaMode) {
    bevel::web.turnWheel(deltaY, deltaMode);
}
EMSCRIPTEN_KEEPALIVE void bevelWebPaste(const char* utf8) { bevel::web.paste(utf8); }
EMSCRIPTEN_KEEPALIVE void bevelWebCompose(const char* utf8, int cursor) {
    bevel::web.compose(utf8, cursor);
}
EMSCRIPTEN_KEEPALIVE void bevelWebCommit(const char* utf8, int) { bevel::web.commit(utf8); }
EMSCRIPTEN_KEEPALIVE void bevelWebClose() { bevel::web.closeButton(); }
EMSCRIPTEN_KEEPALIVE void bevelWebResize(int width, int height) {
    bevel::web.frameResized(width, height);
}
EMSCRIPTEN_KEEPALIVE void bevelWebAccessible(const char* request) {
    bevel::web.accessibleAsked(request);
}
}
