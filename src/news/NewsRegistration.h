#pragma once

// Installs the news at start-up: the news settings window, the output window's link to news lines
// 1-4, the flash news lines, breaking news and captions, and their cases of
// the player's end events.
void registerNewsAtStartUp();
