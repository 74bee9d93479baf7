#pragma once

// Registers the operator window's small editors with Forms and answers the
// folder picker for them.
void registerToolsAtStartUp();
