// The UCI protocol loop. Every command is read as one line and split into words; nothing
// in a line, however long or strange, is trusted: lines over MaxLineLength bytes are
// dropped, words echoed back are cut short and made printable, and every position or move
// is checked by the engine's own FEN reader and move parser before it is used.
#include "uci/uci.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/movegen/move.h"

#include "engine/board/makemove.h"
#include "engine/board/position.h"
#include "engine/board/tables.h"
#include "engine/game/engine_init.h"
#include "engine/movegen/movegen.h"
#include "engine/movegen/perft.h"
#include "engine/notation/fen.h"
#include "engine/notation/notation.h"
#include "uci/uci_text.h"

void UciOutput::line(std::string_view text) {
    std::lock_guard<std::mutex> lock(mutex_);
    out_ << text << '\n';
    out_.flush();
}

namespace {

constexpr size_t MaxLineLength = 1 << 20;  // far beyond any real command (a full game is ~8 KB)

// Reads one line (without its newline) into `line`; false at the end of the input when
// nothing was read. Bytes beyond MaxLineLength are skipped and reported through tooLong.
bool readLine(std::istream& in, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    std::streambuf* buffer = in.rdbuf();
    bool readSomething = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            return readSomething;
        }
        readSomething = true;
        if (c == '\n') return true;
        if (line.size() < MaxLineLength) {
            line.push_back(char(c));
        } else {
            tooLong = true;
        }
    }
}

// The text from word `first` up to the end of word `last - 1`, as it stands in the line.
std::string_view wordRange(std::string_view line, const std::vector<std::string_view>& words, size_t first,
                           size_t last) {
    if (first >= last || last > words.size()) return {};
    const size_t start = size_t(words[first].data() - line.data());
    const size_t end = size_t(words[last - 1].data() + words[last - 1].size() - line.data());
    return line.substr(start, end - start);
}

// The rest of the line from word `first` on, without trailing white space.
std::string_view restOfLine(std::string_view line, const std::vector<std::string_view>& words, size_t first) {
    return wordRange(line, words, first, words.size());
}

void info(UciOutput& out, std::string_view text) {
    out.line("info string " + std::string(text));
}

// Set while the last position command was refused: go, perft, d and eval then have no
// position to work on, since answering from the one before would give the GUI a move of
// another game. A valid position command, ucinewgame or bench (which ends on the start
// position) gives one again.
bool positionRefused = false;

// Tells the GUI there is no position; true when that is so.
bool noPosition(UciOutput& out) {
    if (positionRefused) info(out, "no position: the last position command was refused");
    return positionRefused;
}

// Says what a lenient FEN read left out.
void reportDrops(const FenDrops& dropped, UciOutput& out) {
    if (dropped.castleRights != 0) {
        std::string letters;
        for (int i = 0; i < 4; ++i)
            if ((dropped.castleRights & (1 << i)) != 0) letters += "KQkq"[i];
        info(out, "fen: castling rights " + letters + " dropped, their king or rook is not at home");
    }
    if (dropped.enPassant != NoSquare) {
        const std::string square{char('a' + columnOf(dropped.enPassant)),
                                 char('1' + rowOf(dropped.enPassant))};
        info(out, "fen: en-passant square " + square + " dropped, no capture can take on it");
    }
}

void handleUci(UciOutput& out) {
    out.line("id name Tavrin Chess " TAVRIN_VERSION);
    out.line("id author Tavrin");
    printOptions(out);
    out.line("uciok");
}

void newGame() {
    newGameSetup();
    resetGameState();
}

// What the engine learnt serves the following positions of a game; only ucinewgame forgets it.
constexpr bool KeepTables = true;

// Half-moves of a game kept on the stack when it is set up again from a later position:
// more than the draw rules look back over (the fifty-move rule ends at 101).
constexpr int KeptPlies = 110;

// A game longer than the game stack holds goes on from a later position of itself: set up
// from the position after the last capture, castling or pawn move (or KeptPlies before the
// end, if that is later), with the moves since played again on it. The draw rules need only
// those moves, the FEN carries the clocks, so the game plays on as before.
void setUpFromLaterPosition() {
    const int firstKept = std::max(lastIrreversible + 1, pos.stackTop + 1 - KeptPlies);
    Move kept[KeptPlies];
    int count = 0;
    while (pos.stackTop >= firstKept && count < KeptPlies) {
        const Move move = pos.gameStack[pos.stackTop].move;
        kept[count++] = move;
        unmakeMove(pos.state.sideToMove, move);
    }
    char fen[FenBufferSize];
    positionToFen(fen);
    setPositionFromFen(fen, nullptr, 0, KeepTables);  // a position of the game: always accepted
    while (count > 0) {
        Move move = kept[--count] & MoveIdentityMask;
        makeMove(pos.state.sideToMove, move);
    }
}

// Plays the moves of `position ... moves`; the first text that is no legal move ends the
// list, keeping the position reached. The stack always keeps room for the search.
void playMoves(const std::vector<std::string_view>& words, size_t first, UciOutput& out) {
    for (size_t i = first; i < words.size(); ++i) {
        if (!canMakeGameMove()) setUpFromLaterPosition();
        const std::string text(words[i]);
        const ScoredMove* entry = text.find('\0') == std::string::npos ? parseMove(text.c_str()) : nullptr;
        if (entry == nullptr) {
            info(out, "illegal move: " + printable(words[i]));
            return;
        }
        Move move = entry->move;
        makeMove(pos.state.sideToMove, move);
    }
    if (!canMakeGameMove()) setUpFromLaterPosition();
}

// A refused position leaves none (positionRefused); the moves after a refused FEN are not
// played.
void handlePosition(const std::vector<std::string_view>& words, UciOutput& out) {
    settleWork();
    positionRefused = true;
    size_t next = 2;
    if (words.size() >= 2 && words[1] == "startpos") {
        setPositionFromFen(StartFen, nullptr, 0, KeepTables);
    } else if (words.size() >= 2 && words[1] == "fen") {
        std::string fen;
        while (next < words.size() && words[next] != "moves") {
            if (!fen.empty()) fen += ' ';
            fen += words[next++];
        }
        char reason[80];
        if (fen.find('\0') != std::string::npos) {
            info(out, "invalid fen: NUL byte in the text");
            return;
        }
        FenDrops dropped;
        if (!setPositionFromLenientFen(fen.c_str(), dropped, reason, sizeof reason, KeepTables)) {
            info(out, std::string("invalid fen: ") + reason);
            return;
        }
        reportDrops(dropped, out);
    } else {
        info(out, "position needs startpos or fen");
        return;
    }
    positionRefused = false;
    if (next >= words.size()) return;
    if (words[next] != "moves") {
        info(out, "unexpected word after the position: " + printable(words[next]));
        return;
    }
    playMoves(words, next + 1, out);
}

// go perft N runs on the worker thread like a search.
void handlePerft(const std::vector<std::string_view>& words, UciOutput& out) {
    int depth = 0;
    if (words.size() < 3 || !readPerftDepth(words[2], depth)) {
        info(out, "perft needs a depth from 1 to " + std::to_string(MaxPly));
        return;
    }
    startPerft(depth, out);
}

void handleGo(std::string_view line, const std::vector<std::string_view>& words, UciOutput& out) {
    settleWork();
    const bool perft = words.size() >= 2 && words[1] == "perft";
    if (noPosition(out)) {
        if (!perft) out.line("bestmove 0000");  // every go is answered, with no move here
        return;
    }
    if (perft) {
        handlePerft(words, out);
        return;
    }
    startGo(restOfLine(line, words, 1), out);
}

// setoption name NAME value VALUE; both the name and the value may hold spaces.
void handleSetOption(std::string_view line, const std::vector<std::string_view>& words, UciOutput& out) {
    if (words.size() < 3 || words[1] != "name") {
        info(out, "setoption needs: name NAME [value VALUE]");
        return;
    }
    size_t valueWord = 2;
    while (valueWord < words.size() && words[valueWord] != "value") ++valueWord;
    const std::string_view name = wordRange(line, words, 2, valueWord);
    const std::string_view value = restOfLine(line, words, valueWord + 1);
    if (name.empty()) {
        info(out, "setoption needs: name NAME [value VALUE]");
        return;
    }
    settleWork();
    if (!setOption(name, value, out)) info(out, "unknown option: " + printable(name));
}

char pieceLetter(Square s) {
    const int type = pos.board[s];
    if (type == NoPiece) return ' ';
    const char letter = " PNBRQK"[type];
    return (pos.state.occupied[Black] & setMask[s]) != 0 ? char(letter + 32) : letter;
}

// d: the board with rank 8 at the top, then the FEN and the hash key.
void printBoard(UciOutput& out) {
    const std::string rule = " +---+---+---+---+---+---+---+---+";
    out.line(rule);
    for (int row = 7; row >= 0; --row) {
        std::string text = " |";
        for (int column = 0; column < 8; ++column) {
            text += ' ';
            text += pieceLetter(makeSquare(row, column));
            text += " |";
        }
        text += ' ';
        text += char('1' + row);
        out.line(text);
        out.line(rule);
    }
    out.line("   a   b   c   d   e   f   g   h");
    out.line("");
    char fen[FenBufferSize];
    positionToFen(fen);
    out.line(std::string("Fen: ") + fen);
    char key[32];
    std::snprintf(key, sizeof key, "Key: %016" PRIX64, hashKey);
    out.line(key);
}

// Carries out one command line; false for quit.
bool handleLine(std::string_view line, UciOutput& out) {
    const std::vector<std::string_view> words = splitWords(line);
    if (words.empty()) return true;
    const std::string_view command = words[0];
    if (command == "quit") return false;
    if (command == "uci") {
        handleUci(out);
    } else if (command == "isready") {
        prepareTables(out);
        out.line("readyok");
    } else if (command == "ucinewgame") {
        settleWork();
        newGame();
        positionRefused = false;
    } else if (command == "position") {
        handlePosition(words, out);
    } else if (command == "go") {
        handleGo(line, words, out);
    } else if (command == "stop") {
        stopSearchAndWait();
    } else if (command == "ponderhit") {
        ponderHit();
    } else if (command == "setoption") {
        handleSetOption(line, words, out);
    } else if (command == "eval") {
        settleWork();
        if (!noPosition(out)) printEvaluation(out);
    } else if (command == "bench") {
        settleWork();
        if (startBench(restOfLine(line, words, 1), out))
            positionRefused = false;  // it ends on the start position
    } else if (command == "d") {
        settleWork();
        if (!noPosition(out)) printBoard(out);
    } else {
        info(out, "unknown command: " + printable(command));
    }
    return true;
}

// The loop behind both entry points; at the end of the input a search is stopped or, for
// a command given on the command line, waited for.
int runLines(std::istream& in, std::ostream& stream, bool waitAtEnd) {
    UciOutput out(stream);
    if (!initEngine()) {
        info(out, "the search tables cannot be allocated");
        return 1;
    }
    std::string line;
    bool tooLong = false;
    while (readLine(in, line, tooLong)) {
        if (tooLong) {
            info(out, "line too long, ignored");
            continue;
        }
        if (!handleLine(line, out)) {
            settleWork();  // quit: perft and bench give their whole count, a search its bestmove
            return 0;
        }
    }
    finishAtEndOfInput(waitAtEnd);
    return 0;
}

}  // namespace

bool readPerftDepth(std::string_view word, int& depth) {
    if (word.empty() || word.size() > 2) return false;
    depth = 0;
    for (char c : word) {
        if (c < '0' || c > '9') return false;
        depth = depth * 10 + (c - '0');
    }
    return depth >= 1 && depth <= MaxPly;
}

int runUci(std::istream& in, std::ostream& out) {
    return runLines(in, out, false);
}

int runUciCommand(std::string_view command, std::ostream& out) {
    std::istringstream in{std::string(command)};
    return runLines(in, out, true);
}
