// Square names and constant square sets, built from files, ranks and named squares at
// compile time. They give the same bits as setMask, fileMask and rankMask (bit 2^(63 - s)
// for square s), so no set below depends on a literal that knows where a1 is.
#pragma once

#include <initializer_list>

#include "engine/board/types.h"

namespace sq {
// clang-format off
enum : Square {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
};
// clang-format on
}  // namespace sq

// Files and ranks by index: file a and rank 1 are 0.
constexpr int FileA = 0, FileB = 1, FileC = 2, FileD = 3, FileE = 4, FileF = 5, FileG = 6, FileH = 7;
constexpr int Rank1 = 0, Rank2 = 1, Rank3 = 2, Rank4 = 3, Rank5 = 4, Rank6 = 5, Rank7 = 6, Rank8 = 7;

constexpr Bitboard squareBit(Square s) {
    return Bitboard(1) << (63 - s);
}

constexpr Bitboard squareBits(std::initializer_list<Square> squares) {
    Bitboard b = 0;
    for (Square s : squares) b |= squareBit(s);
    return b;
}

// Files fromFile to toFile and ranks fromRank to toRank, both ends included.
constexpr Bitboard squareBlock(int fromFile, int toFile, int fromRank, int toRank) {
    Bitboard b = 0;
    for (int rank = fromRank; rank <= toRank; ++rank)
        for (int file = fromFile; file <= toFile; ++file) b |= squareBit(makeSquare(rank, file));
    return b;
}

constexpr Bitboard fileBits(int file) {
    return squareBlock(file, file, Rank1, Rank8);
}
constexpr Bitboard rankBits(int rank) {
    return squareBlock(FileA, FileH, rank, rank);
}
constexpr Bitboard filesBits(int fromFile, int toFile) {
    return squareBlock(fromFile, toFile, Rank1, Rank8);
}
constexpr Bitboard ranksBits(int fromRank, int toRank) {
    return squareBlock(FileA, FileH, fromRank, toRank);
}
