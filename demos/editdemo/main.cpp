// editdemo: see editdemo.h.
#include "editdemo.h"

int main() { return editDemoRun(); }
