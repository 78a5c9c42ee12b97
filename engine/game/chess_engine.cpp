// The engine object's constructor. The object is declared with the board, where the search
// and the move texts take it; building it runs the start-up of the engine level.
#include "engine/board/chess_engine.h"

#include <cstdlib>

#include "engine/game/engine_init.h"

ChessEngine::ChessEngine() {
    if (!initEngine()) std::exit(1);
}
