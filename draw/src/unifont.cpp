// Bevel::unifont's one function: it points the UTF-8 drawing at the Unifont tables.
#include <bevel/draw/unifont.h>

#include "unicode_font.h"

namespace bevel {

void fontUseUnifont() { unifontTables = &UNIFONT_TABLES; }

}  // namespace bevel
