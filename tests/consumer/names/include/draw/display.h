// The program's own display header, at the path of Bevel's; Bevel's headers would fail to
// compile if they reached it instead of their own.
#pragma once

#error "a header of Bevel included the program's draw/display.h"
