#pragma once

// Registers the day schedule's windows, its panels in the operator window
// and the replies of its questions; called once at start-up.
void registerScheduleAtStartUp();
