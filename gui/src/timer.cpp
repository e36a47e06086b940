// Timers: a list of moments per context, fired by the poll.
#include <bevel/gui/timer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include <bevel/draw/display.h>

namespace bevel {

namespace {

// TIMER_MOST_SECONDS in microseconds, exactly: 2^63 of them are 9.2e12 s.
constexpr int64_t MOST_MICROS = 9'000'000'000'000'000'000;

// Seconds as whole microseconds, rounded to the nearest; NaN and below 0 are 0.
int64_t microsFrom(double seconds) {
    if (!(seconds > 0)) return 0;
    if (seconds >= TIMER_MOST_SECONDS) return MOST_MICROS;
    return std::llround(seconds * 1e6);
}

int64_t nowMicros() { return microsFrom(timerSeconds()); }

// The next number: never one a running timer has, never 0.
int32_t nextNumber(GuiContext* context) {
    for (;;) {
        context->lastTimer =
            context->lastTimer == std::numeric_limits<int32_t>::max() ? 1 : context->lastTimer + 1;
        if (!timerRunning(context, context->lastTimer)) return context->lastTimer;
    }
}

int32_t start(GuiContext* context, Gadget* gadget, double delay, double period,
              TimerHandler handler, void* data) {
    Timer* timer = new (std::nothrow) Timer();
    if (!timer) return 0;
    timer->number = nextNumber(context);
    timer->gadget = gadget;
    timer->handler = handler;
    timer->data = data;
    timer->moment = nowMicros() + microsFrom(delay);
    timer->period = period > 0 ? std::max(microsFrom(period), microsFrom(TIMER_LEAST_PERIOD)) : 0;
    Timer** tail = &context->firstTimer;
    while (*tail) tail = &(*tail)->next;
    *tail = timer;
    return timer->number;
}

// Takes the timer out of the list and frees it.
void unlink(GuiContext* context, Timer* timer) {
    for (Timer** at = &context->firstTimer; *at; at = &(*at)->next) {
        if (*at == timer) {
            *at = timer->next;
            delete timer;
            return;
        }
    }
}

// The ready timer due at now with the earliest moment (the first started of equal ones); a
// gadget's waits while a pull-down menu is open, as the gadgets get no events then.
Timer* earliestDue(const GuiContext* context, int64_t now) {
    Timer* found = nullptr;
    for (Timer* timer = context->firstTimer; timer; timer = timer->next) {
        if (timer->ready == 0 || timer->moment > now) continue;
        if (timer->gadget && context->openMenu) continue;
        if (!found || timer->moment < found->moment) found = timer;
    }
    return found;
}

}  // namespace

// --- Start ----------------------------------------------------------------------------------

int32_t timerStart(GuiContext* context, double delay, double period, TimerHandler handler,
                   void* data) {
    return start(context, nullptr, delay, period, handler, data);
}

int32_t timerStartEvent(Gadget* gadget, double delay, double period) {
    return start(gadget->context, gadget, delay, period, nullptr, nullptr);
}

// --- Stop -----------------------------------------------------------------------------------

bool timerStop(GuiContext* context, int32_t number) {
    for (Timer* timer = context->firstTimer; timer; timer = timer->next) {
        if (timer->number == number) {
            unlink(context, timer);
            return true;
        }
    }
    return false;
}

void timerStopGadget(Gadget* gadget) {
    GuiContext* context = gadget->context;
    for (Timer* timer = context->firstTimer; timer;) {
        Timer* next = timer->next;  // read before the timer goes
        if (timer->gadget == gadget) unlink(context, timer);
        timer = next;
    }
}

void timerStopAll(GuiContext* context) {
    for (Timer* timer = context->firstTimer; timer;) {
        Timer* next = timer->next;
        delete timer;
        timer = next;
    }
    context->firstTimer = nullptr;
}

bool timerRunning(const GuiContext* context, int32_t number) {
    for (const Timer* timer = context->firstTimer; timer; timer = timer->next)
        if (timer->number == number) return true;
    return false;
}

// --- Firing ---------------------------------------------------------------------------------

double timerNextMoment(const GuiContext* context) {
    const Timer* first = nullptr;
    for (const Timer* timer = context->firstTimer; timer; timer = timer->next)
        if (!first || timer->moment < first->moment) first = timer;
    if (!first) return std::numeric_limits<double>::infinity();
    return static_cast<double>(first->moment) / 1e6;
}

bool timerFireDue(GuiContext* context) {
    if (!context->firstTimer || context->changedGadget) return false;
    const int64_t now = nowMicros();
    // only the timers running as the pass began may fire in it
    for (Timer* timer = context->firstTimer; timer; timer = timer->next) timer->ready = 1;
    bool reported = false;
    while (!reported) {
        Timer* timer = earliestDue(context, now);
        if (!timer) break;
        // what it calls may stop or start timers: the record is settled first
        const int32_t number = timer->number;
        Gadget* gadget = timer->gadget;
        const TimerHandler handler = timer->handler;
        void* data = timer->data;
        if (timer->period == 0) {
            unlink(context, timer);
        } else {
            timer->moment += (now - timer->moment) / timer->period * timer->period + timer->period;
            timer->ready = 0;
        }
        context->firedTimer = number;
        if (gadget) {
            if (gadgetCallEvent(gadget, EVENT_TIMER) > 0) {
                context->changedGadget = gadget;
                reported = true;
            }
        } else if (handler) {
            handler(context, number, data);
        } else {
            reported = true;
        }
    }
    for (Timer* timer = context->firstTimer; timer; timer = timer->next) timer->ready = 0;
    return reported;
}

}  // namespace bevel
