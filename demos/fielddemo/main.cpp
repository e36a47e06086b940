// fielddemo: an integer field whose text is saved when the window is closed.
#include "fielddemo.h"

int main() { return fieldDemoRun(); }
