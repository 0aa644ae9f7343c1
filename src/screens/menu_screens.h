// The menu, pause and game-over screens.
#pragma once

#include <cstdint>

// Which information panel the menu shows; 2 at start-up, kept across races.
extern int32_t menuPanel;

void runMenuFrame();
void runPauseFrame();
void runGameOverFrame();
