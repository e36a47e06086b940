// The program's own menu header, at the path of Bevel's: Bevel's headers must never reach it.
#pragma once

struct Menu {
    const char* title;
    int entries;
};

int menuEntries(const Menu& menu);
