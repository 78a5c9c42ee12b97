// Coordinate text of a move word.
#include "engine/movegen/move.h"

// Turns only the from, to and promotion fields into text; flags are ignored, so
// WhiteKingSideCastle (from 4, to 6) gives e1g1.
char* moveToCoordinates(Move m, char* out) {
    static constexpr char promotionLetters[8] = {'\0', '\0', 'n', 'b', 'r', 'q', '\0', '\0'};
    const Square from = moveFrom(m), to = moveTo(m);
    char* p = out;
    *p++ = char('a' + columnOf(from));
    *p++ = char('1' + rowOf(from));
    *p++ = char('a' + columnOf(to));
    *p++ = char('1' + rowOf(to));
    // A '\0' entry tests false, so a move without promotion stays at four characters.
    if (const char letter = promotionLetters[movePromotion(m)]) *p++ = letter;
    *p = '\0';
    return out;
}
