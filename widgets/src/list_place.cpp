// Where a list stands after an edit of its entries.
#include <bevel/widgets/list_place.h>

#include <algorithm>
#include <cstdint>

namespace bevel {

namespace {

// The place from numbers taken wide, so that no slot's value, however odd, can overflow.
ListPlace keptWide(int64_t selected, int64_t top, int32_t entries, int32_t rows) {
    const int64_t last = std::max<int64_t>(int64_t{entries} - rows + 1, 1);  // the scroll range
    ListPlace place;
    place.selected = selected >= 1 && selected <= entries ? static_cast<int32_t>(selected) : 0;
    place.top = static_cast<int32_t>(std::clamp<int64_t>(top, 1, last));
    return place;
}

}  // namespace

ListPlace listPlaceKept(ListPlace place, int32_t entries, int32_t rows) {
    return keptWide(place.selected, place.top, entries, rows);
}

ListPlace listPlaceInserted(ListPlace place, int32_t n, int32_t entries, int32_t rows) {
    const int64_t selected = place.selected >= n && place.selected > 0 ? int64_t{place.selected} + 1
                                                                       : int64_t{place.selected};
    const int64_t top = place.top > n ? int64_t{place.top} + 1 : int64_t{place.top};
    return keptWide(selected, top, entries, rows);
}

ListPlace listPlaceRemoved(ListPlace place, int32_t n, int32_t entries, int32_t rows) {
    const int64_t selected = place.selected == n  ? 0
                             : place.selected > n ? int64_t{place.selected} - 1
                                                  : int64_t{place.selected};
    const int64_t top = place.top > n ? int64_t{place.top} - 1 : int64_t{place.top};
    return keptWide(selected, top, entries, rows);
}

}  // namespace bevel
