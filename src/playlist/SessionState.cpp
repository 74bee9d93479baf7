#include "SessionState.h"

SessionState Session;
