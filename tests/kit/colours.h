// The colours the tests compare pixels with: the default theme (customColours 0) at contrast
// 128, as the programs set it, and the fixed colours of the widgets. They are written out
// here, not read from the theme or the widgets, so that a changed default shows as a failure.
#pragma once

#include <bevel/draw/display.h>

namespace bevel {

// The theme's five colours, unshaded: the alpha byte stays 0 as themeInit sets it.
constexpr Colour FACE = 0x00E8E8E8;       // faceColour: gadget faces, the cleared screen
constexpr Colour TEXT = 0x00000000;       // textColour
constexpr Colour GLYPH = 0x00000000;      // glyphColour: the arrows' triangles
constexpr Colour BUTTON = 0x00CFDFFF;     // buttonColour: button faces, scroll thumbs
constexpr Colour SELECTION = 0x00337FFF;  // selectionColour: the selection bar, the bar cursor

// Shades of the face: shadeColour makes them opaque.
constexpr Colour DARK_EDGE = 0xFF686868;     // shadeColour(FACE, -128): a frame's dark side
constexpr Colour LIGHT_EDGE = 0xFFFFFFFF;    // shadeColour(FACE, 43): a frame's light side
constexpr Colour TROUGH = 0xFFD3D3D3;        // shadeColour(FACE, -21): a scroll track's trough
constexpr Colour OPAQUE_WHITE = 0xFFFFFFFF;  // any shade that reached white

// The widgets' own colours.
constexpr Colour WHITE = 0x00FFFFFF;      // the face of a framed text box; selected text
constexpr Colour UNDERLINE = 0x00EEEEEE;  // the edit view's underline cursor

}  // namespace bevel
