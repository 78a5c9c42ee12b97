/*
 * Starts the engine once for a fuzz target, gives it a temporary config folder and aborts the
 * process at the first check that fails. walkLegalMoves joins the pieces: it collects the legal
 * moves, makes each one, runs the position self-check, takes the move back and compares a snapshot
 * with the one from before. All of this works on the engine's one global position, so the engine
 * must be started and a position set up first.
 */
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/board/makemove.h"
#include "engine/eval/eval.h"
#include "engine/game/engine_init.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/search/search_state.h"
#include "tests/notation/position_snapshot.h"

void startEngine() {
    static const bool started = initEngine();
    if (!started) fuzzFailure("the engine could not start");
}

void fuzzFailure(std::string_view what, std::string_view detail) {
    std::fprintf(stderr, "\n==== FUZZ CHECK FAILED: %.*s\n", int(what.size()), what.data());
    if (!detail.empty()) std::fprintf(stderr, "%.*s\n", int(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

std::string useTemporaryConfigHome(std::string_view name) {
    namespace fs = std::filesystem;
    static std::string home;  // one per process: removed by the exit handler below
    const char* base = fs::is_directory("/dev/shm") ? "/dev/shm" : std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X's in place, so
    // home then holds the real path.
    home = std::string(base && *base ? base : "/tmp") + "/tavrin-" + std::string(name) + "-XXXXXX";
    if (!mkdtemp(home.data())) fuzzFailure("no temporary folder");
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    // Registered after home is constructed, so it runs before home is destroyed.
    std::atexit([] {
        std::error_code ignored;
        fs::remove_all(home, ignored);
    });
    return home;
}

void requirePositionOk(std::string_view after) {
    char differs[512];
    if (!positionIsOk(differs, sizeof differs))
        fuzzFailure(std::string("position self-check failed after ") + std::string(after),
                    std::string(differs) + "\nFEN: " + currentFen());
}

std::vector<Move> legalMovesAt(int ply) {
    startPly(ply);
    generateAllMoves(ply);
    removeIllegalMoves(ply);
    std::vector<Move> moves;
    // A ply's list ends where the next ply's begins.
    for (const ScoredMove* entry = plyMoves[ply]; entry < plyMoves[ply + 1]; ++entry)
        moves.push_back(entry->move);
    return moves;
}

void walkLegalMoves(bool evaluate) {
    if (evaluate) ::evaluate(-ScoreMax, ScoreMax);
    const PositionSnapshot before = PositionSnapshot::take();
    const Side us = Side(pos.state.sideToMove);
    for (Move m : legalMovesAt(1)) {
        char text[8];
        makeMove(us, m);
        requirePositionOk(std::string("making ") + moveToCoordinates(m, text));
        if (evaluate) ::evaluate(-ScoreMax, ScoreMax);
        // Takes the side now to move, the mover's opponent: Black after a White move.
        unmakeMove(us ^ 1, m);
        const std::string differences = PositionSnapshot::take().differences(before);
        if (!differences.empty())
            fuzzFailure(std::string("taking back ") + moveToCoordinates(m, text) + " changed the position",
                        differences + "\nFEN: " + currentFen());
    }
}

std::string currentFen() {
    char fen[FenBufferSize];
    positionToFen(fen);
    return fen;
}
