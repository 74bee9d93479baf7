#include "AppGlobals.h"

AppGlobals App;
