// The bitmap resources of the game: resource number, file in resources/bitmaps, and what
// the picture shows. Each file name starts with its resource number (icon101 for the program
// icon), which is how the build embeds it as that resource. The board view picks its bitmaps by these
// numbers; the drawing program in resources/tools writes the files from the same list.
#pragma once

struct BitmapEntry {
    int number;
    const char* file;
    bool twoTone;   // the 1-bit set (else the 4-bit colour set); icons are 1-bit too
    bool dark;      // on a dark square
    bool selected;  // on a selected square
    int pieceType;  // 0 empty, 1 pawn ... 6 king
    bool blackPiece;
};

// Squares in the order dark, dark selected, light, light selected, per piece; then the two
// empty squares.
#define TAVRIN_SQUARES(set, tone, piece, type, black, n1, n2, n3, n4)                    \
    {n1, #n1 "-" set "-" piece "-dark.bmp", tone, true, false, type, black},             \
        {n2, #n2 "-" set "-" piece "-dark-selected.bmp", tone, true, true, type, black}, \
        {n3, #n3 "-" set "-" piece "-light.bmp", tone, false, false, type, black}, {     \
        n4, #n4 "-" set "-" piece "-light-selected.bmp", tone, false, true, type, black  \
    }

inline const BitmapEntry boardBitmapList[] = {
    TAVRIN_SQUARES("colour", false, "white-pawn", 1, false, 115, 146, 147, 148),
    TAVRIN_SQUARES("colour", false, "white-knight", 2, false, 113, 134, 135, 136),
    TAVRIN_SQUARES("colour", false, "white-bishop", 3, false, 111, 122, 123, 124),
    TAVRIN_SQUARES("colour", false, "white-rook", 4, false, 112, 128, 129, 130),
    TAVRIN_SQUARES("colour", false, "white-queen", 5, false, 116, 152, 153, 154),
    TAVRIN_SQUARES("colour", false, "white-king", 6, false, 114, 140, 141, 142),
    TAVRIN_SQUARES("colour", false, "black-pawn", 1, true, 108, 143, 144, 145),
    TAVRIN_SQUARES("colour", false, "black-knight", 2, true, 106, 131, 132, 133),
    TAVRIN_SQUARES("colour", false, "black-bishop", 3, true, 104, 119, 120, 121),
    TAVRIN_SQUARES("colour", false, "black-rook", 4, true, 105, 125, 126, 127),
    TAVRIN_SQUARES("colour", false, "black-queen", 5, true, 109, 149, 150, 151),
    TAVRIN_SQUARES("colour", false, "black-king", 6, true, 107, 137, 138, 139),
    {155, "155-colour-empty-dark.bmp", false, true, false, 0, false},
    {117, "117-colour-empty-light.bmp", false, false, false, 0, false},
    TAVRIN_SQUARES("mono", true, "white-pawn", 1, false, 226, 228, 222, 224),
    TAVRIN_SQUARES("mono", true, "white-knight", 2, false, 209, 211, 206, 207),
    TAVRIN_SQUARES("mono", true, "white-bishop", 3, false, 188, 187, 191, 192),
    TAVRIN_SQUARES("mono", true, "white-rook", 4, false, 197, 198, 200, 201),
    TAVRIN_SQUARES("mono", true, "white-queen", 5, false, 234, 236, 230, 232),
    TAVRIN_SQUARES("mono", true, "white-king", 6, false, 218, 220, 214, 216),
    TAVRIN_SQUARES("mono", true, "black-pawn", 1, true, 221, 223, 225, 227),
    TAVRIN_SQUARES("mono", true, "black-knight", 2, true, 204, 205, 208, 210),
    TAVRIN_SQUARES("mono", true, "black-bishop", 3, true, 180, 181, 183, 184),
    TAVRIN_SQUARES("mono", true, "black-rook", 4, true, 193, 194, 195, 196),
    TAVRIN_SQUARES("mono", true, "black-queen", 5, true, 229, 231, 233, 235),
    TAVRIN_SQUARES("mono", true, "black-king", 6, true, 212, 215, 217, 219),
    {202, "202-mono-empty-dark.bmp", true, true, false, 0, false},
    {203, "203-mono-empty-light.bmp", true, false, false, 0, false},
};
#undef TAVRIN_SQUARES

// History icons, 12 x 12, one bit per pixel, shared by both sets.
inline const BitmapEntry iconBitmapList[] = {
    {178, "178-icon-white-pawn.bmp", true, false, false, 1, false},
    {174, "174-icon-white-knight.bmp", true, false, false, 2, false},
    {170, "170-icon-white-bishop.bmp", true, false, false, 3, false},
    {172, "172-icon-white-rook.bmp", true, false, false, 4, false},
    {168, "168-icon-white-queen.bmp", true, false, false, 5, false},
    {176, "176-icon-white-king.bmp", true, false, false, 6, false},
    {177, "177-icon-black-pawn.bmp", true, false, false, 1, true},
    {173, "173-icon-black-knight.bmp", true, false, false, 2, true},
    {169, "169-icon-black-bishop.bmp", true, false, false, 3, true},
    {171, "171-icon-black-rook.bmp", true, false, false, 4, true},
    {179, "179-icon-black-queen.bmp", true, false, false, 5, true},
    {175, "175-icon-black-king.bmp", true, false, false, 6, true},
};

constexpr int AboutPictureNumber = 110;
constexpr const char* AboutPictureFile = "110-about.bmp";  // 102 x 126, 4 bits per pixel
constexpr int ProgramIconNumber = 101;
constexpr const char* ProgramIconFile = "icon101-knight.bmp";  // 32 x 32, 4 bits per pixel
