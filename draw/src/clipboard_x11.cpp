// The X11 clipboard on a connection of its own: the selection CLIPBOARD asked for and read in
// pieces when its owner sends them so (INCR), and, while the program holds it, served in
// pieces to a program that asks for more than a piece. The rules are the ICCCM's (section 2).
#include "clipboard_x11.h"

#if __has_include(<X11/Xlib.h>) && !defined(__EMSCRIPTEN__)
#define BEVEL_X11_CLIPBOARD 1
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <vector>
#endif

namespace bevel {

#ifndef BEVEL_X11_CLIPBOARD

bool x11ClipboardUsable() { return false; }
bool x11ClipboardGet(std::string*, std::string*) { return false; }
bool x11ClipboardSet(const std::string&) { return false; }
void x11ClipboardServe() {}
bool x11ClipboardServing() { return false; }
void x11ClipboardClose() {}

#else

namespace {

// --- libX11, loaded --------------------------------------------------------------------------

struct Xlib {
    decltype(&::XOpenDisplay) openDisplay;
    decltype(&::XCloseDisplay) closeDisplay;
    decltype(&::XInternAtom) internAtom;
    decltype(&::XDefaultRootWindow) defaultRootWindow;
    decltype(&::XCreateSimpleWindow) createSimpleWindow;
    decltype(&::XDestroyWindow) destroyWindow;
    decltype(&::XSelectInput) selectInput;
    decltype(&::XSetSelectionOwner) setSelectionOwner;
    decltype(&::XGetSelectionOwner) getSelectionOwner;
    decltype(&::XConvertSelection) convertSelection;
    decltype(&::XPending) pending;
    decltype(&::XNextEvent) nextEvent;
    decltype(&::XGetWindowProperty) getWindowProperty;
    decltype(&::XChangeProperty) changeProperty;
    decltype(&::XDeleteProperty) deleteProperty;
    decltype(&::XSendEvent) sendEvent;
    decltype(&::XFree) free;
    decltype(&::XFlush) flush;
    decltype(&::XConnectionNumber) connectionNumber;
    decltype(&::XMaxRequestSize) maxRequestSize;
    decltype(&::XExtendedMaxRequestSize) extendedMaxRequestSize;
    decltype(&::XSetErrorHandler) setErrorHandler;
};

// The functions of libX11, or false when it is not there.
bool load(Xlib* x) {
    void* library = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!library) return false;
    bool all = true;
    auto find = [&](auto& function, const char* name) {
        function =
            reinterpret_cast<std::remove_reference_t<decltype(function)> >(dlsym(library, name));
        all = all && function;
    };
    find(x->openDisplay, "XOpenDisplay");
    find(x->closeDisplay, "XCloseDisplay");
    find(x->internAtom, "XInternAtom");
    find(x->defaultRootWindow, "XDefaultRootWindow");
    find(x->createSimpleWindow, "XCreateSimpleWindow");
    find(x->destroyWindow, "XDestroyWindow");
    find(x->selectInput, "XSelectInput");
    find(x->setSelectionOwner, "XSetSelectionOwner");
    find(x->getSelectionOwner, "XGetSelectionOwner");
    find(x->convertSelection, "XConvertSelection");
    find(x->pending, "XPending");
    find(x->nextEvent, "XNextEvent");
    find(x->getWindowProperty, "XGetWindowProperty");
    find(x->changeProperty, "XChangeProperty");
    find(x->deleteProperty, "XDeleteProperty");
    find(x->sendEvent, "XSendEvent");
    find(x->free, "XFree");
    find(x->flush, "XFlush");
    find(x->connectionNumber, "XConnectionNumber");
    find(x->maxRequestSize, "XMaxRequestSize");
    find(x->extendedMaxRequestSize, "XExtendedMaxRequestSize");
    find(x->setErrorHandler, "XSetErrorHandler");
    return all;  // the library stays loaded for the program's life, as SDL's does
}

// --- The connection --------------------------------------------------------------------------

// A text sent in pieces to one requestor.
struct Sending {
    Window requestor;
    Atom property;
    Atom type;
    std::shared_ptr<const std::string> bytes;
    size_t offset;
};

struct Clipboard {
    bool tried = false;
    bool usable = false;
    Xlib x{};
    Display* display = nullptr;
    Window window = 0;  // ours, never shown: it holds the selection and receives the pieces
    Atom clipboard = 0, targets = 0, utf8 = 0, text = 0, plainUtf8 = 0, incr = 0, into = 0;
    size_t piece = 0;                         // bytes a property is given at once
    std::shared_ptr<const std::string> held;  // what we hold the selection with
    std::vector<Sending> sending;
};

Clipboard clip;
XErrorHandler previousHandler = nullptr;

// Errors on our connection come from requestors that went away meanwhile and are ignored; any
// other connection's go to the handler that was there (SDL's).
int onError(Display* display, XErrorEvent* error) {
    if (display == clip.display) return 0;
    return previousHandler ? previousHandler(display, error) : 0;
}

bool connect() {
    if (clip.tried) return clip.usable;
    clip.tried = true;
    if (!load(&clip.x)) return false;
    Xlib& x = clip.x;
    clip.display = x.openDisplay(nullptr);
    if (!clip.display) return false;
    previousHandler = x.setErrorHandler(onError);
    clip.window = x.createSimpleWindow(clip.display, x.defaultRootWindow(clip.display), -10, -10, 1,
                                       1, 0, 0, 0);
    x.selectInput(clip.display, clip.window, PropertyChangeMask);
    clip.clipboard = x.internAtom(clip.display, "CLIPBOARD", False);
    clip.targets = x.internAtom(clip.display, "TARGETS", False);
    clip.utf8 = x.internAtom(clip.display, "UTF8_STRING", False);
    clip.text = x.internAtom(clip.display, "TEXT", False);
    clip.plainUtf8 = x.internAtom(clip.display, "text/plain;charset=utf-8", False);
    clip.incr = x.internAtom(clip.display, "INCR", False);
    clip.into = x.internAtom(clip.display, "BEVEL_CLIPBOARD", False);
    // a piece well inside the largest request, the property's bytes and the request's own
    long request = x.extendedMaxRequestSize(clip.display);
    if (request == 0) request = x.maxRequestSize(clip.display);
    clip.piece = std::min<size_t>(static_cast<size_t>(request) * 4 / 2, size_t(1) << 18);
    clip.usable = true;
    return true;
}

// A text for a requestor that asked for STRING: Latin-1, each other character as "?".
std::string latin1Of(const std::string& utf8) {
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char b = static_cast<unsigned char>(utf8[i]);
        size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (length == 2 && i + 1 < utf8.size() && b >= 0xC2 && b <= 0xC3)
            out += static_cast<char>(((b & 0x1F) << 6) | (utf8[i + 1] & 0x3F));
        else out += length == 1 ? static_cast<char>(b) : '?';
        i += std::min(length, utf8.size() - i);
    }
    return out;
}

void reply(const XSelectionRequestEvent& request, Atom property) {
    XEvent notify{};
    notify.xselection.type = SelectionNotify;
    notify.xselection.display = request.display;
    notify.xselection.requestor = request.requestor;
    notify.xselection.selection = request.selection;
    notify.xselection.target = request.target;
    notify.xselection.property = property;
    notify.xselection.time = request.time;
    clip.x.sendEvent(clip.display, request.requestor, False, NoEventMask, &notify);
}

// Another program asks for what we hold: the list of forms, or the text in one of them, whole
// or announced in pieces.
void answer(const XSelectionRequestEvent& request) {
    Xlib& x = clip.x;
    const Atom property = request.property != None ? request.property : request.target;
    if (!clip.held || request.selection != clip.clipboard) return reply(request, None);
    if (request.target == clip.targets) {
        const Atom forms[] = {clip.targets, clip.utf8, clip.plainUtf8, clip.text, XA_STRING};
        x.changeProperty(clip.display, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(forms), 5);
        return reply(request, property);
    }
    std::shared_ptr<const std::string> bytes;
    Atom type = clip.utf8;
    if (request.target == clip.utf8 || request.target == clip.text ||
        request.target == clip.plainUtf8) {
        bytes = clip.held;
        type = request.target == clip.plainUtf8 ? clip.plainUtf8 : clip.utf8;
    } else if (request.target == XA_STRING) {
        bytes = std::make_shared<const std::string>(latin1Of(*clip.held));
        type = XA_STRING;
    } else {
        return reply(request, None);
    }
    if (bytes->size() <= clip.piece) {
        x.changeProperty(clip.display, request.requestor, property, type, 8, PropModeReplace,
                         reinterpret_cast<const unsigned char*>(bytes->data()),
                         static_cast<int>(bytes->size()));
        return reply(request, property);
    }
    // in pieces: INCR with the size, then a piece each time the requestor deletes the property
    x.selectInput(clip.display, request.requestor, PropertyChangeMask);
    const long size = static_cast<long>(std::min<size_t>(bytes->size(), LONG_MAX));
    x.changeProperty(clip.display, request.requestor, property, clip.incr, 32, PropModeReplace,
                     reinterpret_cast<const unsigned char*>(&size), 1);
    clip.sending.push_back({request.requestor, property, type, bytes, 0});
    reply(request, property);
}

// The requestor took a piece: the next one, and after the last an empty one.
void sendOn(const XPropertyEvent& event) {
    for (size_t i = 0; i < clip.sending.size(); ++i) {
        Sending& s = clip.sending[i];
        if (s.requestor != event.window || s.property != event.atom) continue;
        const size_t length = std::min(clip.piece, s.bytes->size() - s.offset);
        clip.x.changeProperty(clip.display, s.requestor, s.property, s.type, 8, PropModeReplace,
                              reinterpret_cast<const unsigned char*>(s.bytes->data() + s.offset),
                              static_cast<int>(length));
        s.offset += length;
        if (length == 0) {
            clip.x.selectInput(clip.display, s.requestor, NoEventMask);
            clip.sending.erase(clip.sending.begin() + static_cast<long>(i));
        }
        return;
    }
}

// One event of our connection; whether it is the awaited kind for our window.
bool handle(const XEvent& event, int awaited) {
    switch (event.type) {
        case SelectionRequest:
            answer(event.xselectionrequest);
            break;
        case SelectionClear:
            if (event.xselectionclear.selection == clip.clipboard) {
                clip.held.reset();  // another program holds it now
                clip.sending.clear();
            }
            break;
        case PropertyNotify:
            if (event.xproperty.window != clip.window && event.xproperty.state == PropertyDelete)
                sendOn(event.xproperty);
            else if (event.xproperty.window == clip.window && awaited == PropertyNotify &&
                     event.xproperty.atom == clip.into && event.xproperty.state == PropertyNewValue)
                return true;
            break;
        case SelectionNotify:
            return awaited == SelectionNotify && event.xselection.requestor == clip.window;
        default:
            break;
    }
    return false;
}

// Waits for an event of the awaited kind, answering others meanwhile; false after the wait.
bool await(int awaited, XEvent* found) {
    Xlib& x = clip.x;
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(X11_CLIPBOARD_WAIT_MS);
    for (;;) {
        while (x.pending(clip.display) > 0) {
            x.nextEvent(clip.display, found);
            if (handle(*found, awaited)) return true;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        struct pollfd connection = {x.connectionNumber(clip.display), POLLIN, 0};
        poll(&connection, 1, static_cast<int>(left.count()));
    }
}

// Reads our property and deletes it, which tells an owner sending pieces to send the next.
bool takeProperty(Atom* type, std::string* bytes) {
    unsigned char* data = nullptr;
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    if (clip.x.getWindowProperty(clip.display, clip.window, clip.into, 0, LONG_MAX / 4, True,
                                 AnyPropertyType, &actual, &format, &count, &after,
                                 &data) != Success)
        return false;
    *type = actual;
    const size_t size = format == 32 ? count * sizeof(long) : format == 16 ? count * 2 : count;
    try {
        if (data && actual != clip.incr) bytes->append(reinterpret_cast<const char*>(data), size);
    } catch (const std::bad_alloc&) {
        clip.x.free(data);
        throw;
    }
    if (data) clip.x.free(data);
    return true;
}

}  // namespace

bool x11ClipboardUsable() {
    const char* display = std::getenv("DISPLAY");
    return display && *display && connect();
}

bool x11ClipboardGet(std::string* utf8, std::string* why) {
    utf8->clear();
    if (!connect()) {
        *why = "no connection to the X server";
        return false;
    }
    Xlib& x = clip.x;
    x11ClipboardServe();
    const Window owner = x.getSelectionOwner(clip.display, clip.clipboard);
    if (owner == None) return true;  // no program holds it: no text
    if (owner == clip.window) {
        if (clip.held) *utf8 = *clip.held;
        return true;
    }
    try {
        for (Atom form : {clip.utf8, static_cast<Atom>(XA_STRING)}) {
            x.deleteProperty(clip.display, clip.window, clip.into);
            x.convertSelection(clip.display, clip.clipboard, form, clip.into, clip.window,
                               CurrentTime);
            x.flush(clip.display);
            XEvent event;
            if (!await(SelectionNotify, &event)) {
                *why = "the program that holds the clipboard did not answer";
                return false;
            }
            if (event.xselection.property == None) continue;  // not in this form: the next one
            Atom type = None;
            std::string bytes;
            if (!takeProperty(&type, &bytes)) {
                *why = "the clipboard's text could not be read";
                return false;
            }
            x.flush(clip.display);
            if (type == clip.incr) {
                // the pieces, each announced by a new value of our property, an empty one last
                for (;;) {
                    if (!await(PropertyNotify, &event)) {
                        *why = "the program that holds the clipboard stopped sending it";
                        return false;
                    }
                    const size_t before = bytes.size();
                    if (!takeProperty(&type, &bytes)) {
                        *why = "the clipboard's text could not be read";
                        return false;
                    }
                    x.flush(clip.display);
                    if (bytes.size() == before) break;
                }
            }
            if (form == XA_STRING) {
                std::string converted;  // Latin-1 to UTF-8
                for (unsigned char c : bytes) {
                    if (c < 0x80) {
                        converted += static_cast<char>(c);
                    } else {
                        converted += static_cast<char>(0xC0 | (c >> 6));
                        converted += static_cast<char>(0x80 | (c & 0x3F));
                    }
                }
                bytes = std::move(converted);
            }
            *utf8 = std::move(bytes);
            return true;
        }
    } catch (const std::bad_alloc&) {
        utf8->clear();
        *why = std::strerror(ENOMEM);
        return false;
    }
    return true;  // in no form we read: no text
}

bool x11ClipboardSet(const std::string& utf8) {
    if (!connect()) return false;
    Xlib& x = clip.x;
    try {
        clip.held = std::make_shared<const std::string>(utf8);
    } catch (const std::bad_alloc&) {
        clip.held.reset();
        return false;
    }
    x.setSelectionOwner(clip.display, clip.clipboard, clip.window, CurrentTime);
    x.flush(clip.display);
    return x.getSelectionOwner(clip.display, clip.clipboard) == clip.window;
}

void x11ClipboardServe() {
    if (!clip.usable) return;
    Xlib& x = clip.x;
    XEvent event;
    while (x.pending(clip.display) > 0) {
        x.nextEvent(clip.display, &event);
        handle(event, 0);
    }
    x.flush(clip.display);
}

bool x11ClipboardServing() { return clip.usable && (clip.held || !clip.sending.empty()); }

void x11ClipboardClose() {
    if (!clip.usable) return;
    // Our text goes with us: the clipboard is empty after the program ends, as with SDL's.
    clip.x.destroyWindow(clip.display, clip.window);
    clip.x.closeDisplay(clip.display);
    clip.x.setErrorHandler(previousHandler);
    clip.display = nullptr;
    clip.held.reset();
    clip.sending.clear();
    clip.tried = false;
    clip.usable = false;
}

#endif

}  // namespace bevel
