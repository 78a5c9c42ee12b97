// The FEN readers on arbitrary text. A refused text leaves the position untouched and says
// why; an accepted one gives a sound position whose own FEN reads back to the same FEN, and
// every legal move of it is made and taken back exactly; the evaluation, which indexes its
// tables by the men's squares, is run on it and after each move.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/notation/fen.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/notation/position_snapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startEngine();
    if (!setPositionFromFen(StartFen)) fuzzFailure("the start position was refused");
    const PositionSnapshot start = PositionSnapshot::take();

    const std::string text(reinterpret_cast<const char*>(data), size);  // ends at the first NUL
    char reason[128] = {};
    // The lenient reader: what it accepts is a position the strict reader takes as written,
    // with nothing left to drop; what it refuses, the strict reader refuses for the same reason.
    FenDrops dropped;
    char lenientReason[128] = {};
    if (setPositionFromLenientFen(text.c_str(), dropped, lenientReason, sizeof lenientReason)) {
        requirePositionOk("reading the FEN leniently");
        const std::string repaired = currentFen();
        if (!setPositionFromLenientFen(repaired.c_str(), dropped) || dropped.castleRights != 0 ||
            dropped.enPassant != NoSquare || !setPositionFromFen(repaired.c_str()))
            fuzzFailure("the lenient reader left something to drop", repaired);
    } else if (setPositionFromFen(text.c_str(), reason, sizeof reason) ||
               std::strcmp(reason, lenientReason) != 0) {
        fuzzFailure("the lenient reader refused what the strict one took, or for another reason", text);
    }
    if (!setPositionFromFen(StartFen)) fuzzFailure("the start position was refused");

    if (!setPositionFromFen(text.c_str(), reason, sizeof reason)) {
        const std::string differences = PositionSnapshot::take().differences(start);
        if (!differences.empty()) fuzzFailure("a refused FEN changed the position", differences);
        if (reason[0] == '\0') fuzzFailure("a FEN was refused without a reason");
        return 0;
    }
    requirePositionOk("reading the FEN");

    const std::string written = currentFen();
    if (!setPositionFromFen(written.c_str(), reason, sizeof reason))
        fuzzFailure("the FEN writer's text was refused: " + std::string(reason), written);
    if (currentFen() != written)
        fuzzFailure("the FEN does not read back to itself", written + "\n" + currentFen());

    walkLegalMoves(true);
    return 0;
}
