// The start-up steps that fill the precomputed tables, one function per table group. The
// engine start-up calls them in a fixed order; each reads only tables filled before it. The
// keys are drawn by drawKeys (engine/board/keys.h).
#pragma once

void buildFirstOneTable();
void buildSquareMasks();  // setMask, clearMask, their three rotated forms, occupancyBits
void buildStepAttacks();
void buildRaysAndDirections();
void buildPaths();
void buildRankAndFileMasks();
void buildPassedMasks();
void buildNeighbourFiles();
void buildPawnSquareZones();
void buildPopCountTable();
void buildRotatedAttacks();
void buildCornerPatterns();
void buildDistances();     // kingDistance, manhattanDistance, kingZone
void buildBoardRegions();  // the regions the new-game set-up rebuilds (all but the corners)
