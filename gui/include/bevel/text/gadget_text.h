// The gadget text interface under its earlier name: it works on the gadget record, so it
// belongs to the gui layer and lives in <bevel/gui/gadget_text.h>. Programs that include it
// by this name keep compiling.
#pragma once

#include <bevel/gui/gadget_text.h>
