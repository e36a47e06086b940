// Kinds that know what they are: every gadget carries its kind's record, and in a debug build
// a kind's function handed a gadget of another kind stops the program with a message that
// names both, instead of writing the other kind's slots.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <bevel/gui/gadget.h>
#include <bevel/widgets/slider.h>
#include "widget_screen.h"

using namespace bevel;

namespace {

// A program's own kind, named as the toolkit's are.
const GadgetKind DIAL_KIND = {"dial", 0};

Gadget* dialCreate(GuiContext* context) {
    Gadget* dial = gadgetNew(context, &DIAL_KIND, 0, 0, 10, 10);
    return dial ? gadgetRegister(dial, gadgetIgnore, nullptr, gadgetIgnore) : nullptr;
}

}  // namespace

TEST_F(WidgetTest, EveryGadgetKnowsItsKind) {
    const Gadget* slider = sliderCreate(root, 10, 10, 100, 0, 10, 5, 1, 0);
    const Gadget* dial = dialCreate(root);
    const Gadget* plain = gadgetNew(root, 0, 0, 1, 1);
    ASSERT_TRUE(slider && dial && plain);
    EXPECT_TRUE(gadgetIsKind(slider, &SLIDER_KIND));
    EXPECT_STREQ(slider->kind->name, "slider");
    EXPECT_TRUE(gadgetIsKind(dial, &DIAL_KIND));
    EXPECT_FALSE(gadgetIsKind(dial, &SLIDER_KIND));
    EXPECT_TRUE(gadgetIsKind(plain, &GADGET_KIND));
    gadgetFree(const_cast<Gadget*>(plain));
}

// Each row hands one kind's function a gadget of another kind.
TEST_F(WidgetTest, AKindsFunctionStopsOnAnotherKind) {
#ifdef NDEBUG
    GTEST_SKIP() << "the kind checks are compiled away with NDEBUG";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* call;
        std::function<void(Gadget* other)> run;
        const char* message;
    } cases[] = {
        {"sliderSetValue", [](Gadget* g) { sliderSetValue(g, 3); },
         "bevel: sliderSetValue was given a dial, not a slider"},
        {"sliderGetValue", [](Gadget* g) { sliderGetValue(g); },
         "bevel: sliderGetValue was given a dial, not a slider"},
        {"sliderSetRange", [](Gadget* g) { sliderSetRange(g, 0, 1); },
         "bevel: sliderSetRange was given a dial, not a slider"},
        {"sliderEvent", [](Gadget* g) { sliderEvent(g, EVENT_PRESS); },
         "bevel: sliderEvent was given a dial, not a slider"},
        {"sliderDraw", [](Gadget* g) { sliderDraw(g); },
         "bevel: sliderDraw was given a dial, not a slider"},
    };
    Gadget* dial = dialCreate(root);
    ASSERT_NE(dial, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        EXPECT_DEATH(c.run(dial), c.message);
    }
#endif
}
