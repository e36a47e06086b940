// form: see form.h.
#include <cstdio>

#include "form.h"

int main() { return formRun(stdout); }
