// The X11 clipboard for the SDL window's driver, spoken on a connection of its own. SDL's own
// clipboard on X11 takes no text that comes in pieces (the INCR transfer that programs use for
// a text of more than a few hundred kilobytes), so a large paste gave nothing, and it keeps a
// copy in a property of the root window, which the server refuses beyond its largest request,
// so a large copy was lost. This one takes and serves a text of any size memory holds. libX11
// is loaded when first needed, as SDL loads it, so Bevel links nothing more; where it cannot be
// loaded, or the window is not on X11, x11ClipboardUsable is false and SDL's clipboard serves.
//
//   Clipboard   x11ClipboardUsable, x11ClipboardGet, x11ClipboardSet, x11ClipboardServe,
//               x11ClipboardServing, x11ClipboardClose, X11_CLIPBOARD_WAIT_MS
#pragma once

#include <cstdint>
#include <string>

namespace bevel {

// How long a paste waits for the clipboard's owner to answer, and for each further piece.
constexpr int32_t X11_CLIPBOARD_WAIT_MS = 5000;

bool x11ClipboardUsable();  // the display is X11's and libX11 is loaded (tried once)
// The clipboard's text in UTF-8 ("" when none holds it); false with why when its owner did not
// answer in time or memory ran out.
bool x11ClipboardGet(std::string* utf8, std::string* why);
bool x11ClipboardSet(const std::string& utf8);  // the program holds the clipboard from now on
void x11ClipboardServe();  // answers other programs' requests for it; called every pass
// Whether other programs may be asking: the program holds the clipboard or is sending it.
bool x11ClipboardServing();
void x11ClipboardClose();  // lets the clipboard go, with the connection

}  // namespace bevel
