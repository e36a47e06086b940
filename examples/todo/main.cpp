// todo: see todo.h.
#include "todo.h"

int main(int argc, char** argv) { return todoRun(argc, argv); }
