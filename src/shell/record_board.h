// Won races to the record board that settings.ini names ("board = URL"). With a board set, the run's
// journal is recorded in the player's data folder; after a won race whose record was saved, the journal so
// far goes gzip-compressed to <board>/api/races from a thread of its own, so no frame waits for the
// network. A copy waits in the outbox (<data>/outbox/) from before the send until the board has taken it,
// and the outbox is sent again at each start. Every answer (the race's id, or the failure and that the race
// was kept) goes to stderr and to the game's log, <data>/zarvola.log; the screens never change.
#pragma once

#include <string>

// Start-up, after the settings and before the first frame.
void startRecordBoard();
// The record of a won race was saved in this frame.
void recordBoardRaceSaved();
// Each frame, before its work: the run is sent once the frame after the save is in the journal (the replay
// learns of the saved record in that frame).
void serviceRecordBoard();
// At exit, after the window (and with it the journal) closed: a race not sent yet waits in the outbox, and
// the sends under way get a moment to end.
void finishRecordBoard();

// The parts start-up uses, for the tests.
// Sends each entry of the outbox in `dataFolder` to `racesUrl`, one after the other in the background.
// An entry is claimed (renamed) before it is sent, so two games running at once never both send it, and
// it is removed once the board has taken it (2xx) or refused it for good (4xx but 408 and 429); any other
// end gives it back to the outbox. Claims older than any send can last (their game was stopped) are given
// back first.
void sendOutbox(const std::string& racesUrl, const std::string& dataFolder);
std::string outboxFolder(const std::string& dataFolder);
std::string boardLogPath(const std::string& dataFolder);
// The address races are sent to, for the board the settings name.
std::string racesUrlOf(const std::string& board);
