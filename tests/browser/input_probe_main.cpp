// input_probe: see input_probe.h.
#include "input_probe.h"

int main() { return inputProbeRun(); }
