#pragma once

// Makes the shared message, yes/no, input and browse windows the hosts of
// the requests of SharedHelpers, and registers the "Unloading..." notice.
// The start-up calls it once.
void installSharedDialogs();
