// The board page (board.html), built into the program so that every board serves it.
#pragma once

extern const char* const BOARD_PAGE;
