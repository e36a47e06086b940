// Counting how often gadgets are drawn: watching a gadget wraps its onDraw in one that counts
// the call and then draws as before, so a test can ask how many times one event drew it.
//
//   Counting    drawWatch, drawCount, drawCountReset, drawWatchEnd
#pragma once

#include <map>
#include <utility>

#include <bevel/gui/gadget.h>

namespace bevel {

namespace draw_count {
// the watched gadgets: their own draw routine and the calls counted since the last reset
inline std::map<const Gadget*, std::pair<GadgetDrawHandler, int>> watched;

inline void countingDraw(Gadget* gadget) {
    auto& [draw, count] = watched.at(gadget);
    ++count;
    if (draw) draw(gadget);
}
}  // namespace draw_count

inline void drawWatch(Gadget* gadget) {  // counts its draws from now on, from 0
    draw_count::watched[gadget] = {gadget->onDraw, 0};
    gadget->onDraw = draw_count::countingDraw;
}
inline int drawCount(const Gadget* gadget) {  // draws since the watch began or the last reset
    auto found = draw_count::watched.find(gadget);
    return found == draw_count::watched.end() ? 0 : found->second.second;
}
inline void drawCountReset() {
    for (auto& entry : draw_count::watched) entry.second.second = 0;
}
inline void drawWatchEnd() { draw_count::watched.clear(); }  // before the gadgets are freed

}  // namespace bevel
