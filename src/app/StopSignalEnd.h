#pragma once

// What a stop signal (a service manager's or a terminal's) does once the
// event loop has returned, before the windows go: the list the operator
// changed and did not save is kept, as the on-air save keeps it, and the
// session on air ends as the operator's Stop ends it, its closing lines in
// the play log included. The program's main and the whole-program tests share it.
void endAfterStopSignal();
