#pragma once

// Every player control the windows make is a recording double from now on.
void useDoublePlayers();
