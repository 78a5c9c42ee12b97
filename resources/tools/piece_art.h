// Pixel drawings of the six Staunton pieces at board size (16 x 16) and history size (12 x 12).
//
// Each drawing is one string per row: '.' background, 'o' outline, '#' body, 'x' a detail
// line inside the body (the collar of a pawn, the mitre cut of a bishop). The painter turns
// them into pixels: a White piece has a white body with black outline and details, a Black
// piece a black body and outline with white details. Where the square would swallow a part
// of the shape the painter changes colours (a grey outline on dark blue, a white outline and
// a hatched black body on black) and on a patterned square it clears a one-pixel ring.
#pragma once

namespace art {

constexpr int BoardSize = 16;
constexpr int IconSize = 12;

// Indexed by piece type 1 (pawn) to 6 (king); entry 0 is unused.
inline const char* const boardPieces[7][BoardSize] = {
    {},
    {
        // pawn
        "................",
        "................",
        "................",
        "......oooo......",
        ".....o####o.....",
        ".....o####o.....",
        ".....o####o.....",
        "......o##o......",
        ".....oxxxxo.....",
        "......o##o......",
        "......o##o......",
        ".....o####o.....",
        "....o######o....",
        "...o########o...",
        "...oooooooooo...",
        "................",
    },
    {
        // knight, facing left
        "................",
        "................",
        "......oo.oo.....",
        ".....o#oo#o.....",
        "....o######o....",
        "...o##x#####o...",
        "..o#########o...",
        ".o##########xo..",
        ".o###oo#####xo..",
        "..ooo.o#####xo..",
        ".....o######o...",
        "....o######o....",
        "...o########o...",
        "..o##########o..",
        "..oooooooooooo..",
        "................",
    },
    {
        // bishop
        "................",
        ".......oo.......",
        "......o##o......",
        ".......oo.......",
        "......o##o......",
        ".....o###xo.....",
        "....o###x##o....",
        "....o##x###o....",
        "....o######o....",
        ".....o####o.....",
        "......oxxo......",
        ".....o####o.....",
        "...oo######oo...",
        "..o##########o..",
        "..oooooooooooo..",
        "................",
    },
    {
        // rook
        "................",
        "................",
        "...ooo.oo.ooo...",
        "...o#o.oo.o#o...",
        "...o#oooooo#o...",
        "...o########o...",
        "...oxxxxxxxxo...",
        "....o######o....",
        "....o######o....",
        "....o######o....",
        "....o######o....",
        "...oxxxxxxxxo...",
        "...o########o...",
        "..o##########o..",
        "..oooooooooooo..",
        "................",
    },
    {
        // queen
        "................",
        ".......oo.......",
        "..o....oo....o..",
        "..oo..o##o..oo..",
        "..o#o.o##o.o#o..",
        "..o#oo####oo#o..",
        "..o##########o..",
        "...o########o...",
        "....oxxxxxxo....",
        ".....o####o.....",
        ".....o####o.....",
        "....o######o....",
        "...oxxxxxxxxo...",
        "..o##########o..",
        "..oooooooooooo..",
        "................",
    },
    {
        // king
        ".......oo.......",
        "......oxxo......",
        ".......oo.......",
        "...ooo.oo.ooo...",
        "..o###oxxo###o..",
        "..o####xx####o..",
        "..o####xx####o..",
        "...o###xx###o...",
        "....oxxxxxxo....",
        ".....o####o.....",
        ".....o####o.....",
        "....o######o....",
        "...oxxxxxxxxo...",
        "..o##########o..",
        "..oooooooooooo..",
        "................",
    },
};

// The history icons: the same pieces, smaller; drawn black on white.
inline const char* const iconPieces[7][IconSize] = {
    {},
    {
        // pawn
        "............",
        "............",
        ".....oo.....",
        "....o##o....",
        "....o##o....",
        ".....oo.....",
        "....o##o....",
        ".....oo.....",
        "....o##o....",
        "...o####o...",
        "..oooooooo..",
        "............",
    },
    {
        // knight
        "............",
        ".....o.o....",
        "....o#o#o...",
        "...o#x###o..",
        "..o######o..",
        ".o###o###o..",
        "..oo.o###o..",
        "....o###o...",
        "...o#####o..",
        "..o######o..",
        "..oooooooo..",
        "............",
    },
    {
        // bishop
        "............",
        ".....oo.....",
        "....o##o....",
        "...o##x#o...",
        "...o#x##o...",
        "...o####o...",
        "....o##o....",
        ".....oo.....",
        "....o##o....",
        "..oo####oo..",
        "..oooooooo..",
        "............",
    },
    {
        // rook
        "............",
        "..oo.oo.oo..",
        "..oooooooo..",
        "..o######o..",
        "...o####o...",
        "...o####o...",
        "...o####o...",
        "...o####o...",
        "..o######o..",
        "..o######o..",
        "..oooooooo..",
        "............",
    },
    {
        // queen
        "............",
        ".o...oo...o.",
        ".oo.o##o.oo.",
        ".o#oo##oo#o.",
        ".o########o.",
        "..o######o..",
        "...o####o...",
        "....o##o....",
        "...o####o...",
        "..o######o..",
        "..oooooooo..",
        "............",
    },
    {
        // king
        ".....oo.....",
        "....oooo....",
        ".....oo.....",
        "..oo.oo.oo..",
        ".o##oooo##o.",
        ".o###oo###o.",
        "..o##oo##o..",
        "...o####o...",
        "....o##o....",
        "...o####o...",
        "..oooooooo..",
        "............",
    },
};

}  // namespace art
