/*
 * Ties the one-time global start-up to construction, exiting the process on failure.
 */
#include "engine/board/chess_engine.h"

#include <cstdlib>

#include "engine/board/engine_init.h"

ChessEngine::ChessEngine() {
    if (!initEngine()) std::exit(1);
}
