// Test gadgets for the GUI core: probes whose handlers record every call they receive and
// return what the test tells them, and a fixture with an open headless screen and a root
// context that one pass at a time is driven with scripted pointer and keys.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <bevel/draw/display.h>
#include <bevel/draw/headless.h>
#include <bevel/gui/dispatch.h>
#include <bevel/gui/gadget.h>
#include <bevel/gui/poll.h>

#include "user.h"

namespace bevel {

// One handler call as a probe saw it, with the context's key fields at that moment.
struct ProbeCall {
    Gadget* gadget;
    char handler;   // 'd' onDraw, 'e' onEvent, 'c' onChange
    int32_t event;  // for 'e'; for 'd' the gadget's state while drawing
    std::string key;
    int32_t keyCode;
    int32_t keyExtended;
};

struct ProbeLog {
    std::vector<ProbeCall> calls;
    std::map<std::pair<Gadget*, int32_t>, int32_t> results;          // (gadget, event) -> result
    std::map<Gadget*, std::function<void(Gadget*, int32_t)>> hooks;  // run inside onEvent

    void reset() { *this = ProbeLog{}; }
    // The events one gadget received, in order.
    std::vector<int32_t> events(const Gadget* gadget) const {
        std::vector<int32_t> out;
        for (const ProbeCall& call : calls)
            if (call.gadget == gadget && call.handler == 'e') out.push_back(call.event);
        return out;
    }
    // Every call as (gadget, handler, event), for order checks across gadgets.
    std::vector<std::tuple<Gadget*, char, int32_t>> sequence() const {
        std::vector<std::tuple<Gadget*, char, int32_t>> out;
        for (const ProbeCall& call : calls) out.push_back({call.gadget, call.handler, call.event});
        return out;
    }
};

inline ProbeLog probeLog;

inline void probeDraw(Gadget* gadget) {
    probeLog.calls.push_back({gadget, 'd', gadget->state, "", 0, 0});
}
inline int32_t probeEvent(Gadget* gadget, int32_t event) {
    const GuiContext* context = gadget->context;
    probeLog.calls.push_back(
        {gadget, 'e', event, context->key, context->keyCode, context->keyExtended});
    auto hook = probeLog.hooks.find(gadget);
    if (hook != probeLog.hooks.end()) hook->second(gadget, event);
    auto result = probeLog.results.find({gadget, event});
    return result == probeLog.results.end() ? 0 : result->second;
}
inline void probeChange(Gadget* gadget) { probeLog.calls.push_back({gadget, 'c', 0, "", 0, 0}); }

// A registered, hidden probe with the usual constructor order.
inline Gadget* probeCreate(GuiContext* context, int32_t x, int32_t y, int32_t width,
                           int32_t height) {
    Gadget* gadget = gadgetNew(context, x, y, width, height);
    if (!gadget) return nullptr;
    return gadgetRegister(gadget, probeDraw, probeEvent, probeChange);
}
// The same, activated, with the activation's draw left out of the log.
inline Gadget* probeActive(GuiContext* context, int32_t x, int32_t y, int32_t width,
                           int32_t height) {
    Gadget* gadget = probeCreate(context, x, y, width, height);
    gadgetActivate(gadget);
    probeLog.calls.clear();
    return gadget;
}

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        headlessUse();
        ASSERT_TRUE(screenOpen(640, 480, 32));
        probeLog.reset();
        root = guiContextCreate();
        ASSERT_NE(root, nullptr);
    }
    void TearDown() override {
        guiContextFree(root);
        probeLog.reset();
        screenClose();
    }
    // One pass without sleeping, with the pointer at (x, y) and the given buttons held.
    void pass(int32_t x, int32_t y, int32_t buttons, int32_t closeEnabled = 0) {
        userPass(root, x, y, buttons, closeEnabled);
    }
    void passKey(int32_t x, int32_t y, int32_t buttons, const std::string& key,
                 int32_t closeEnabled = 0) {
        userPassKey(root, x, y, buttons, key, closeEnabled);
    }

    GuiContext* root = nullptr;
};

}  // namespace bevel
