// Agreement with an independent notation writer: san_cases.txt holds positions reached in
// random games with every legal move as chess.js writes it (SAN) and as coordinates
// (gen_san_cases.js writes the file). Each SAN text must be read back as exactly that move,
// and the legal moves of each position must be exactly the ones chess.js lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/game/engine_init.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/notation/notation.h"

namespace {

struct SanCase {
    std::string san;
    std::string coordinates;
};

struct SanPosition {
    std::string fen;
    std::vector<SanCase> moves;
};

std::vector<SanPosition> readCases() {
    std::ifstream in(SAN_CASES_FILE);
    std::vector<SanPosition> positions;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        if (line.rfind("fen ", 0) == 0) {
            positions.push_back({line.substr(4), {}});
        } else if (!positions.empty()) {
            const size_t space = line.find(' ');
            positions.back().moves.push_back({line.substr(0, space), line.substr(space + 1)});
        }
    }
    return positions;
}

std::set<std::string> legalMoves() {
    parseMove("");  // regenerates the legal list of ply 1
    std::set<std::string> moves;
    for (const ScoredMove* entry = plyMoves[1]; entry < plyMoves[2]; ++entry) {
        char text[8];
        moves.insert(moveToCoordinates(entry->move, text));
    }
    return moves;
}

std::string fenField(const std::string& fen, int index) {
    std::istringstream fields(fen);
    std::string field;
    for (int i = 0; i <= index; ++i) fields >> field;
    return field;
}

std::string coordinates(const ScoredMove* entry) {
    if (entry == nullptr) return "none";
    char text[8];
    return moveToCoordinates(entry->move, text);
}

TEST(SanAgreement, ReadsBackEveryMoveChessJsWrites) {
    ASSERT_TRUE(initEngine());
    const std::vector<SanPosition> positions = readCases();
    size_t moves = 0;
    size_t castlings = 0, underPromotionCaptures = 0, squareOrigins = 0, enPassants = 0;
    for (const SanPosition& position : positions) {
        char reason[80] = "";
        ASSERT_TRUE(setPositionFromFen(position.fen.c_str(), reason, sizeof reason))
            << position.fen << ": " << reason;
        std::set<std::string> expected;
        for (const SanCase& c : position.moves) expected.insert(c.coordinates);
        EXPECT_EQ(legalMoves(), expected) << position.fen;
        for (const SanCase& c : position.moves) {
            EXPECT_EQ(coordinates(parseMove(c.san.c_str())), c.coordinates)
                << position.fen << " SAN " << c.san;
            EXPECT_EQ(coordinates(parseMove(c.coordinates.c_str())), c.coordinates) << position.fen;
            ++moves;
            castlings += c.san.rfind("O-O", 0) == 0;
            underPromotionCaptures +=
                c.san.find('x') != std::string::npos &&
                (c.san.find("=N") != std::string::npos || c.san.find("=B") != std::string::npos ||
                 c.san.find("=R") != std::string::npos);
            squareOrigins += c.san.size() >= 5 && std::string("NBRQK").find(c.san[0]) != std::string::npos &&
                             c.san[1] >= 'a' && c.san[1] <= 'h' && c.san[2] >= '1' && c.san[2] <= '8' &&
                             (c.san[3] == 'x' || (c.san[3] >= 'a' && c.san[3] <= 'h'));
        }
        // En passant: a pawn capture onto the square the FEN names.
        const std::string ep = fenField(position.fen, 3);
        for (const SanCase& c : position.moves) {
            enPassants +=
                ep[0] != '-' && c.coordinates.substr(2, 2) == ep && c.san[0] >= 'a' && c.san[0] <= 'h';
        }
    }
    // The file must still hold the rarer kinds of move, or the agreement says little.
    EXPECT_GE(moves, 5000u);
    EXPECT_GE(castlings, 40u);
    EXPECT_GE(underPromotionCaptures, 20u);
    EXPECT_GE(squareOrigins, 5u);
    EXPECT_GE(enPassants, 20u);
}

}  // namespace
