// The check of a placement from outside: the start position passes, and each broken rule is
// named. Placements are built by hand so that the check is tested apart from any reader.
#include "engine/board/placement_check.h"

#include <cstring>

#include "engine/board/tables.h"

#include "engine_test_support.h"

namespace {

Bitboard squares(std::initializer_list<const char*> names) {
    Bitboard b = 0;
    for (const char* n : names) b |= setMask[(n[1] - '1') * 8 + (n[0] - 'a')];
    return b;
}

// White: Ke1, Ra1, Rh1, pawn e2; Black: Ke8, pawn d4 (so e3 could be an en-passant square
// after e2-e4 only if the White pawn stood on e4).
Placement smallPlacement() {
    Placement p;
    p.pieces[White][King] = squares({"e1"});
    p.pieces[White][Rook] = squares({"a1", "h1"});
    p.pieces[White][Pawn] = squares({"e2"});
    p.pieces[Black][King] = squares({"e8"});
    p.pieces[Black][Pawn] = squares({"d4"});
    p.sideToMove = White;
    p.castleRights = WhiteKingSide | WhiteQueenSide;
    return p;
}

class PlacementCheckTest : public EngineTest {};

TEST_F(PlacementCheckTest, ASoundPlacementPasses) {
    EXPECT_EQ(placementProblem(smallPlacement()), nullptr);
}

TEST_F(PlacementCheckTest, EachBrokenRuleIsRefused) {
    struct Case {
        const char* what;
        void (*breakIt)(Placement&);
    };
    const Case cases[] = {
        {"no White king", [](Placement& p) { p.pieces[White][King] = 0; }},
        {"two Black kings", [](Placement& p) { p.pieces[Black][King] |= squares({"a8"}); }},
        {"pawn on rank 8", [](Placement& p) { p.pieces[White][Pawn] |= squares({"c8"}); }},
        {"pawn on rank 1", [](Placement& p) { p.pieces[Black][Pawn] |= squares({"c1"}); }},
        {"nine pawns", [](Placement& p) { p.pieces[White][Pawn] = rankMask[2] | squares({"e2"}); }},
        {"castling without its rook", [](Placement& p) { p.pieces[White][Rook] = squares({"a1"}); }},
        {"castling without the king at home", [](Placement& p) { p.pieces[White][King] = squares({"f1"}); }},
        {"en passant without a double step", [](Placement& p) { p.epSquare = 20; }},
        {"the side not to move in check", [](Placement& p) { p.pieces[White][Rook] |= squares({"e4"}); }},
        {"side to move out of range", [](Placement& p) { p.sideToMove = 2; }},
        {"castling bits out of range", [](Placement& p) { p.castleRights = 16; }},
        {"en-passant square out of range", [](Placement& p) { p.epSquare = 64; }},
    };
    for (const Case& c : cases) {
        Placement p = smallPlacement();
        c.breakIt(p);
        const char* problem = placementProblem(p);
        ASSERT_NE(problem, nullptr) << c.what;
        EXPECT_GT(std::strlen(problem), 0u) << c.what;
    }
}

}  // namespace
