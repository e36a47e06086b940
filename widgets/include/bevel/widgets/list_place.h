// Where a list stands, and how an edit of its entries moves it: the one rule of every kind that
// shows numbered entries (the list view, the scrolled list), so a program sees the same in each.
//
// A place is the selected entry (from 1, 0 = none) and the top line, the entry in the first row
// (from 1). An edit keeps both on the entries they were on, where those still exist:
//   inserted at n   a selection on n or after moves down one, staying on its entry; a top line
//                   after n too, while one on n stays, so the new entry shows in the first row
//   removed at n    a selection after n moves up one, one on n itself goes (0); a top line
//                   after n moves up one, one on n stays, on the entry that took its number
//   replaced        nothing moves: the entry is the same one with a new text
//   all anew        both keep their numbers (so does a change the kind was only told of);
//                   a selection beyond the last entry goes
// Then the top line is brought into 1 .. max(1, entries - rows + 1), the range a scroll bar
// gives it, so no row stands empty below the last entry while entries lie above the first row.
// The selection is not scrolled into view: a program that wants it shown selects it.
//
// A kind that shows entries by number offers these, named with its own prefix:
//   <kind>InsertEntry(gadget, n, text)  a new entry n before the one there; n = entries + 1
//                                       appends
//   <kind>SetEntry(gadget, n, text)     entry n's text replaced
//   <kind>RemoveEntry(gadget, n)        entry n taken out
//   <kind>SetEntries(gadget, texts)     every entry anew, from a vector
// each false, with nothing changed, for a number outside the entries or when memory is short,
// else true with the place moved by the rule above and the gadget redrawn. A kind whose change
// notification (gadgetNotifyChange) clears the place, as the scrolled list's does, also offers
// <kind>SetKeepPlace(gadget, 1), after which the notification keeps it by listPlaceKept.
//
//   Records     ListPlace
//   Rule        listPlaceInserted, listPlaceRemoved, listPlaceKept
#pragma once

#include <cstdint>

namespace bevel {

// --- Records --------------------------------------------------------------------------------

// The selected entry and the top line of a list.
struct ListPlace {
    int32_t selected = 0;  // from 1, 0 = none
    int32_t top = 1;       // the entry in the first row, from 1
};

// --- Rule (entries and rows as they are after the edit) -------------------------------------

ListPlace listPlaceInserted(ListPlace place, int32_t n, int32_t entries, int32_t rows);  // new n
ListPlace listPlaceRemoved(ListPlace place, int32_t n, int32_t entries, int32_t rows);   // n gone
// Numbers kept: a selection beyond the entries goes, the top line into its range.
ListPlace listPlaceKept(ListPlace place, int32_t entries, int32_t rows);

}  // namespace bevel
