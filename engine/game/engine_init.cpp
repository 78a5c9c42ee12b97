// Engine start-up: every table, the initial position, the keys and the search tables.
#include "engine/game/engine_init.h"

#include "engine/board/keys.h"
#include "engine/board/position.h"
#include "engine/board/table_builders.h"
#include "engine/eval/pawn_hash.h"
#include "engine/search/transposition.h"

namespace {
bool engineReady = false;
}

void clearGameTables() {
    clearHashTables();
    clearPawnHashTables();
}

bool runEngineStartUp() {
    pos.flags.store(0);
    setGameTablesClearer(clearGameTables);
    buildFirstOneTable();
    buildSquareMasks();
    buildStepAttacks();
    buildRaysAndDirections();
    buildPaths();
    buildRankAndFileMasks();
    buildPassedMasks();
    buildNeighbourFiles();
    buildPawnSquareZones();
    buildPopCountTable();
    buildRotatedAttacks();
    buildCornerPatterns();
    buildDistances();
    newGameSetup();  // the keys are still zero here, so the position's keys come out zero
    drawKeys();
    if (!allocateSearchTables(DefaultHashTableSize)) return false;
    if (!allocatePawnHashTables()) return false;
    computeKeys();
    // Record 0 holds the key of the position before the first move, as a new game leaves it.
    pos.gameStack[0].hashKey = hashKey;
    return true;
}

bool initEngine() {
    if (!engineReady) engineReady = runEngineStartUp();
    return engineReady;
}
