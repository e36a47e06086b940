// listdemo: see listdemo.h.
#include <cstdio>

#include "listdemo.h"

int main() { return listDemoRun(stdout); }
