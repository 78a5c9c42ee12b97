// The thin engine object the application owns. The engine's state is global; constructing
// the object builds all of it once.
#pragma once

#include <cstdint>

class ChessEngine {
  public:
    ChessEngine();  // runs the start-up; ends the program with exit code 1 without tables
    virtual ~ChessEngine() = default;

    int32_t lastMove = 0;    // the last move entered or chosen (a Move word)
    int32_t movedPiece = 0;  // the PieceType that the computer's last move moved
};
