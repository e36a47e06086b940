// Timers: a call, or an event for a gadget, after a delay or every period, fired by the polls
// of the context the timer belongs to.
//
// A program starts its own timers in the context it polls (its root context), with a handler
// to be called or without one; a kind starts its gadget's timers in the gadget's context
// (timerStartEvent), and the gadget receives EVENT_TIMER. A timer is named by a number from 1
// that its context never gives another timer, so stopping one that has already ended is
// harmless.
//
// Firing: every poll pass (gui/poll.h), after the dispatch, fires the timers whose moment has
// come (timerSeconds() at or past it), earliest moment first, ties in the order they were
// started; timers started by a handler in that pass wait for the next pass. Firing one sets
// the context's firedTimer to its number, then:
//   - a program's timer with a handler: calls handler (context, number, data);
//   - a program's timer without one: the poll returns, firedTimer telling which; the timers
//     still due fire in the next pass;
//   - a gadget's timer: sends the gadget EVENT_TIMER; a result above 0 makes it changedGadget
//     and the poll returns, the timers still due firing in the next pass. While a pull-down
//     menu is open (gui/menu.h) the gadgets' timers wait, as the gadgets get no events then.
// A pass in which the dispatch reported a changed gadget fires nothing, so no report covers
// another; its due timers fire in the next pass. firedTimer is 0 again at the start of every
// poll call. A one-shot timer (period 0) ends as it fires. A periodic one's next moment is its
// last one plus the period, so it keeps its rhythm however late a pass comes; moments that
// passed unfired are dropped (it fires once, and its next moment is the first still ahead).
//
// Time: moments are counted in whole microseconds of timerSeconds(): a delay and a period are
// rounded to the nearest, a delay below 0 (or not a number) is 0, a period that is not above
// 0 makes a one-shot timer and any other is at least TIMER_LEAST_PERIOD; both are at most
// TIMER_MOST_SECONDS (9e12 s), so no moment overflows. So the headless
// display's virtual clock, which counts in microseconds, fires each timer at its moment
// exactly. A waiting poll wakes by the earliest timer's moment at the latest
// (timerNextMoment), so an idle program with timers does nothing between their moments.
//
// A gadget's timer belongs to the gadget's context: a part of a composite, whose context is
// polled only while the composite passes it a mouse event, gets its timers' events only then.
// Timers are freed with their context; timerStopAll frees them before.
//
//   Constants   TIMER_LEAST_PERIOD, TIMER_MOST_SECONDS
//   Records     TimerHandler, Timer
//   Start       timerStart, timerStartEvent
//   Stop        timerStop, timerStopGadget, timerStopAll, timerRunning
//   Firing      timerNextMoment, timerFireDue
#pragma once

#include <cstdint>

#include <bevel/gui/gadget.h>

namespace bevel {

constexpr double TIMER_LEAST_PERIOD = 0.001;   // seconds: a shorter period is made this long
constexpr double TIMER_MOST_SECONDS = 9.0e12;  // seconds: a longer delay or period is made this

// --- Records --------------------------------------------------------------------------------

// What a program's timer calls as it fires: the context, the timer's number, the data given.
using TimerHandler = void (*)(GuiContext* context, int32_t timer, void* data);

// One running timer, owned by its context (a list from GuiContext::firstTimer, in the order
// they were started).
struct Timer {
    Timer* next = nullptr;           // the next timer of the context; null for the last
    int32_t number = 0;              // what timerStart returned
    Gadget* gadget = nullptr;        // receives EVENT_TIMER; null for a program's timer
    TimerHandler handler = nullptr;  // a program's timer: called; null: the poll returns
    void* data = nullptr;            // handed to handler
    int64_t moment = 0;              // the next moment, in microseconds of timerSeconds()
    int64_t period = 0;              // microseconds; 0: one-shot
    int32_t ready = 0;               // 1 once a pass began after it was started: it may fire
};

// --- Start (each returns the timer's number, or 0 when memory runs out) ---------------------

// A program's timer: first after delay seconds, then every period seconds (0: once).
int32_t timerStart(GuiContext* context, double delay, double period, TimerHandler handler = nullptr,
                   void* data = nullptr);
// A gadget's timer in the gadget's context: EVENT_TIMER after delay, then every period.
int32_t timerStartEvent(Gadget* gadget, double delay, double period);

// --- Stop -----------------------------------------------------------------------------------

bool timerStop(GuiContext* context, int32_t timer);           // ends it; whether it was running
void timerStopGadget(Gadget* gadget);                         // ends every timer of the gadget
void timerStopAll(GuiContext* context);                       // ends every timer of the context
bool timerRunning(const GuiContext* context, int32_t timer);  // started and not yet ended

// --- Firing ---------------------------------------------------------------------------------

// The earliest moment of the context's timers in timerSeconds(), or infinity without any.
double timerNextMoment(const GuiContext* context);
// The poll's part: fires the due timers as told above; returns whether one reported (firedTimer
// without a handler, or a gadget's change).
bool timerFireDue(GuiContext* context);

}  // namespace bevel
