// Writing the games played in PGN: the moves are read from the engine's game stack, the
// notation is made by taking the moves back to the record's start and playing them forward.
#include "app/game_record.h"

#include <handheld.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/chess_app.h"
#include "engine/board/attacks.h"
#include "engine/board/makemove.h"
#include "engine/movegen/movegen.h"
#include "engine/notation/fen.h"
#include "engine/search/think.h"

namespace {

// The game stack's top at the start of the current record: moves above it belong to it.
int32_t recordStart = -1;
// The plies the game had played when the engine's game stack began (a loaded game's), which the
// engine's own move counter does not know of.
int32_t pliesBeforeStack = 0;
// The time-per-move settings in force during the current record's searches, in order.
std::vector<int32_t> timesInForce;

int32_t appendToFile(const std::u16string& path, const std::string& text);

constexpr int NotationPly = 1;  // the move list the notation is generated in
constexpr size_t LineLength = 79;

int legalMoveCount() {
    startPly(NotationPly);
    generateAllMoves(NotationPly);
    removeIllegalMoves(NotationPly);
    return int(plyMoves[NotationPly + 1] - plyMoves[NotationPly]);
}

bool sideInCheck(Side side) {
    return isAttacked(pos.state.kingSquare[side], side ^ 1) != 0;
}

void appendSquare(std::string& out, Square s) {
    out += char('a' + columnOf(s));
    out += char('1' + rowOf(s));
}

// The standard algebraic notation of m in the current position, without check sign.
std::string sanBeforeMove(Move m) {
    const Square from = moveFrom(m), to = moveTo(m);
    if (isCastling(m)) return columnOf(to) > columnOf(from) ? "O-O" : "O-O-O";
    const PieceType piece = PieceType(pos.board[from]);
    const bool capture = moveCaptured(m) != NoPiece || isEnPassant(m) || pos.board[to] != NoPiece;
    std::string out;
    if (piece == Pawn) {
        if (capture) out += char('a' + columnOf(from));
    } else {
        out += " PNBRQK"[piece];
        // Other pieces of the same kind that could go to the same square.
        bool clash = false, sameColumn = false, sameRow = false;
        legalMoveCount();
        for (const ScoredMove* e = plyMoves[NotationPly]; e < plyMoves[NotationPly + 1]; ++e) {
            const Square other = moveFrom(e->move);
            if (other == from || moveTo(e->move) != to || pos.board[other] != piece) continue;
            clash = true;
            sameColumn |= columnOf(other) == columnOf(from);
            sameRow |= rowOf(other) == rowOf(from);
        }
        if (clash && (!sameColumn || sameRow)) out += char('a' + columnOf(from));
        if (clash && sameColumn) out += char('1' + rowOf(from));
    }
    if (capture) out += 'x';
    appendSquare(out, to);
    if (const PieceType promotion = movePromotion(m)) {
        out += '=';
        out += " PNBRQK"[promotion];
    }
    return out;
}

void appendTag(std::string& out, const char* name, const std::string& value) {
    out += '[';
    out += name;
    out += " \"";
    for (char c : value) {
        if (c == '"' || c == '\\') out += '\\';
        out += static_cast<unsigned char>(c) >= 32 ? c : ' ';  // no control characters in a tag
    }
    out += "\"]\n";
}

// Adds one token of the move text, breaking lines before LineLength.
void appendToken(std::string& text, size_t& lineStart, const std::string& token) {
    if (text.size() > lineStart) {
        if (text.size() - lineStart + 1 + token.size() > LineLength) {
            text += '\n';
            lineStart = text.size();
        } else {
            text += ' ';
        }
    }
    text += token;
}

std::string utf8(const WCHAR* text) {
    std::string out;
    for (size_t i = 0; text[i]; ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            c = '?';  // a lone half of a pair
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | c >> 6);
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | c >> 12);
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | c >> 18);
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

RecordTags currentTags(const ChessApp& app) {
    RecordTags tags;
    WCHAR name[256] = {};
    DWORD size = 256;
    tags.white = GetUserNameW(name, &size) && name[0] ? utf8(name) : "Player";
    SYSTEMTIME now{};
    GetLocalTime(&now);
    char date[16];
    std::snprintf(date, sizeof date, "%04u.%02u.%02u", unsigned(now.wYear) % 10000,
                  unsigned(now.wMonth) % 100, unsigned(now.wDay) % 100);
    tags.date = date;
    tags.timesPerMove = timesInForce;
    if (tags.timesPerMove.empty()) tags.timesPerMove.push_back(app.gameSettings.timePerMove);
    tags.depth = depthLimit;
    return tags;
}

// The record file's path; empty when the data folder cannot be had.
std::u16string recordFilePath() {
    WCHAR base[MAX_PATH] = {};
    if (!SHGetSpecialFolderPath(nullptr, base, CSIDL_APPDATA, TRUE)) return {};
    std::u16string folder = std::u16string(base) + u"\\tavrin";
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return {};
    return folder + u"\\games.pgn";
}

void markRecordStart() {
    recordStart = pos.stackTop;
    timesInForce.clear();
}

void writeRecord(const ChessApp& app, const char* result, int unseenPlies) {
    const std::string text = gameRecordText(currentTags(app), result, unseenPlies);
    if (!text.empty()) appendToRecordFile(text);
    markRecordStart();  // the game goes on from here: its plies before the stack stay counted
}

// The one line that tells of a record that could not be written.
void reportUnwrittenRecord(const std::u16string& path) {
    std::string shown = path.empty() ? std::string("the data folder") : utf8(path.c_str());
    for (char& c : shown)
        if (c == '\\') c = '/';
    std::fprintf(stderr,
                 "Tavrin Chess: the game record cannot be written to %s; the game goes on without it.\n",
                 shown.c_str());
}

std::string joined(const std::vector<int32_t>& values) {
    std::string text;
    for (int32_t v : values) text += (text.empty() ? "" : ",") + std::to_string(v);
    return text;
}

}  // namespace

void startGameRecord(int32_t pliesBefore) {
    pliesBeforeStack = pliesBefore;
    markRecordStart();
}

void noteTimePerMove(int32_t seconds) {
    if (std::find(timesInForce.begin(), timesInForce.end(), seconds) == timesInForce.end())
        timesInForce.push_back(seconds);
}

std::string gameRecordText(const RecordTags& tags, const char* result, int unseenPlies) {
    // A position set up afresh under the record (the stack is shorter than at its start)
    // starts it there.
    if (recordStart > pos.stackTop) recordStart = pos.stackTop;
    const int plies = pos.stackTop - recordStart;
    if (plies - unseenPlies <= 0) return {};

    // Back to the start, keeping the move words make left.
    Move moves[GameStackSize];
    for (int i = plies - 1; i >= 0; --i) {
        moves[i] = pos.gameStack[pos.stackTop].move;
        unmakeMove(pos.state.sideToMove, moves[i]);
    }
    char engineFen[FenBufferSize];
    positionToFen(engineFen);
    // The engine counts the moves since its game stack began; a loaded game had played more.
    std::string fen = engineFen;
    const size_t counterAt = fen.rfind(' ');
    int moveNumber = counterAt == std::string::npos ? 1 : std::max(1, std::atoi(fen.c_str() + counterAt + 1));
    moveNumber += pliesBeforeStack / 2;
    if (counterAt != std::string::npos) fen = fen.substr(0, counterAt + 1) + std::to_string(moveNumber);
    // The initial position at move 1, whatever its halfmove clock says, needs no set-up tags.
    const std::string initial(StartFen, std::strlen(StartFen) - std::strlen(" 0 1"));
    const bool fromStart = fen.compare(0, initial.size(), initial) == 0 && moveNumber == 1;

    std::string text;
    appendTag(text, "Event", "Tavrin Chess game");
    appendTag(text, "Site", "?");
    appendTag(text, "Date", tags.date);
    appendTag(text, "Round", "-");
    appendTag(text, "White", tags.white);
    appendTag(text, "Black", RecordBlackName);
    appendTag(text, "Result", result);
    if (!fromStart) {
        appendTag(text, "SetUp", "1");
        appendTag(text, "FEN", fen);
    }
    appendTag(text, "TimePerMove", joined(tags.timesPerMove));
    appendTag(text, "Depth", std::to_string(tags.depth));
    text += '\n';

    // Forward again, writing each move as it is made; the newest unseen plies are made but
    // not written.
    size_t lineStart = text.size();
    for (int i = 0; i < plies; ++i) {
        const Side side = Side(pos.state.sideToMove);
        std::string san = sanBeforeMove(moves[i]);
        makeMove(side, moves[i]);
        if (i >= plies - unseenPlies) continue;
        if (sideInCheck(side ^ 1)) san += legalMoveCount() == 0 ? '#' : '+';
        if (side == White) {
            appendToken(text, lineStart, std::to_string(moveNumber) + ".");
        } else if (i == 0) {
            appendToken(text, lineStart, std::to_string(moveNumber) + "...");
        }
        if (side == Black) ++moveNumber;
        appendToken(text, lineStart, san);
    }
    appendToken(text, lineStart, result);
    text += "\n\n";
    return text;
}

int32_t appendToRecordFile(const std::string& text) {
    const std::u16string path = recordFilePath();
    const int32_t result = appendToFile(path, text);
    if (result != ResultOk) reportUnwrittenRecord(path);
    return result;
}

namespace {
int32_t appendToFile(const std::u16string& path, const std::string& text) {
    if (path.empty()) return ResultWriteFailed;
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ResultWriteFailed;
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    if (size == INVALID_FILE_SIZE || high != 0 || size > 0x7FFFFFFF - text.size()) {
        CloseHandle(file);
        return ResultWriteFailed;
    }
    // A file that does not end in an empty line (cut off, or edited) gets one first, so the
    // new game stands apart from whatever is there.
    const char* separator = "";
    if (size > 0) {
        char tail[2] = {'\n', '\n'};
        DWORD got = 0;
        const LONG back = size >= 2 ? -2 : -1;
        if (SetFilePointer(file, back, nullptr, FILE_END) != INVALID_SET_FILE_POINTER)
            ReadFile(file, tail + (back == -1 ? 1 : 0), DWORD(-back), &got, nullptr);
        if (tail[1] != '\n') {
            separator = "\n\n";
        } else if (tail[0] != '\n') {
            separator = "\n";
        }
    }
    const std::string block = separator + text;
    DWORD written = 0;
    bool ok = SetFilePointer(file, 0, nullptr, FILE_END) == size &&
              WriteFile(file, block.data(), DWORD(block.size()), &written, nullptr) &&
              written == block.size() && FlushFileBuffers(file);
    if (!ok) {
        // Nothing but whole games: what a failed write left is cut off again.
        if (SetFilePointer(file, LONG(size), nullptr, FILE_BEGIN) == size) SetEndOfFile(file);
    }
    CloseHandle(file);
    return ok ? ResultOk : ResultWriteFailed;
}
}  // namespace

void recordFinishedGame(const ChessApp& app) {
    const char* result = nullptr;
    switch (app.verdict) {
        case 1:
        case 2:
            result = "1-0";
            break;
        case 3:
        case 4:
            result = "0-1";
            break;
        case 5:
        case 6:
            result = "1/2-1/2";
            break;
        default:
            return;
    }
    writeRecord(app, result, 0);
}

void recordAbandonedGame(const ChessApp& app) {
    // A search stopped by the new game may have made a move that was never shown: it is not
    // part of the game the player gave up.
    const int unseen = app.state == NewGamePending && pos.state.sideToMove != pos.computerSide ? 1 : 0;
    writeRecord(app, "*", unseen);
}
