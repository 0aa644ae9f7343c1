// Sends the outbox of a data folder to a record board as the game's start-up does (here through WinHTTP),
// and waits for the sends to end. Usage: board_send_probe BOARD_URL DATA_FOLDER
#include <cstdio>

#include "platform/http_post.h"
#include "shell/record_board.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: board_send_probe BOARD_URL DATA_FOLDER\n");
        return 2;
    }
    sendOutbox(racesUrlOf(argv[1]), argv[2]);
    return platformPostsFinished(60000) ? 0 : 1;
}
