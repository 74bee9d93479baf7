#pragma once

// Installs every subsystem's windows and the real objects behind the output
// window's links, as the program runs them. The program's main and the
// whole-program tests share it, so the tests run what goes on air.
void registerProgramAtStartUp();
