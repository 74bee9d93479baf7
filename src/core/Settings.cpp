/*
 * Gives storage to the global Settings object whose fields the key tables point into.
 */
#include "Settings.h"

SettingsStore Settings;
