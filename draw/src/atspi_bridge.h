// The AT-SPI bridge's interface (atspi_bridge.cpp): C functions of the module libbevel-atspi.so,
// which the SDL driver loads by name when a program's accessible session starts. Callable from
// the program's thread; the bridge keeps its own thread for the bus.
#pragma once

extern "C" {
// Puts the application on the accessibility bus; wake is called, from the bridge's thread,
// when a request arrives. 0 when there is no bus (or NO_AT_BRIDGE=1): the bridge is not started.
int bevelAtspiStart(void (*wake)(), const char* program);
void bevelAtspiMirror(const char* json);  // the window's tree now (accessibleNodeJson)
void bevelAtspiSetOrigin(int x, int y);   // the window's top left on the screen
// The oldest request (screenAccessibleRequest's) copied into out with its NUL and taken, when
// size holds it; its size with the NUL either way (a larger out takes it then); 0 when none.
int bevelAtspiTakeRequest(char* out, int size);
void bevelAtspiStop();  // off the bus, the bridge's thread ended
}
