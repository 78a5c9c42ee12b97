// The game flow: the user's move from the action key, the computer's search on a worker
// thread and its answer, new games, the clock tick and the status line.
#include "app/chess_app.h"

#include <atomic>
#include <cassert>
#include <cstring>
#include <thread>

#include "app/dialogs.h"
#include "app/game_record.h"
#include "app/saved_game.h"
#include "app/scramble.h"
#include "engine/notation/notation.h"
#include "engine/search/search_state.h"
#include "engine/search/think.h"
#include "resources/resource_ids.h"

ChessApp chessApp;

namespace {

// A stop the user-interface thread asked for during the current search. The search clears
// the stop bit when it starts, so a request made between starting the worker thread and that
// moment would be lost; the pause hook sets the bit again until the search has ended.
std::atomic<bool> stopRequested{false};

// The search's pause after every searched move: it gives the user-interface thread the
// processor, and renews a stop request the search's start may have cleared.
void pauseAndKeepStopRequest() {
    if (stopRequested.load(std::memory_order_relaxed)) setSearchFlags(StopSearch);
    Sleep(1);
}

// The same at full speed: the processor is offered to other threads but not left idle, for
// machines where the user-interface thread has a core of its own.
void yieldAndKeepStopRequest() {
    if (stopRequested.load(std::memory_order_relaxed)) setSearchFlags(StopSearch);
    std::this_thread::yield();
}

// Asks the running search to end as soon as it can.
void requestStop() {
    stopRequested.store(true);
    setSearchFlags(StopSearch);
}

}  // namespace

void setThinkingAtFullSpeed(bool fullSpeed) {
    const bool spareCore = std::thread::hardware_concurrency() > 1;
    setSearchPause(fullSpeed && spareCore ? yieldAndKeepStopRequest : pauseAndKeepStopRequest);
}

ChessApp::ChessApp() {
    setStatus(StatusPromptText);
    repaintFlags = RepaintAll;
    depthLimit = gameSettings.depth;
    setSearchPause(pauseAndKeepStopRequest);
    startGameRecord();
}

ChessApp::~ChessApp() {
    stopAndWaitForSearch();
    setSearchPause(nullptr);
}

void ChessApp::setStatus(const WCHAR* scrambledText) {
    WCHAR buffer[StatusTextUnits];
    unscrambleText(scrambledText, buffer, StatusTextUnits);
    std::memcpy(statusText, buffer, sizeof statusText);
    repaintFlags |= RepaintStatus;
}

int32_t ChessApp::onActionKey() {
    if (state != UserToMove) return ResultOk;
    const int32_t selection = view.select();
    if (selection == ResultRefused) {
        setStatus(StatusRefusedText);
        return ResultRefused;
    }
    if (selection == 0) {
        setStatus(view.hasSelection() ? StatusSelectedText : StatusPromptText);
        return ResultOk;
    }

    if (view.promotionPending) {
        runDialog(IDD_NEW_PIECE, newPieceDialogProc);
        view.moveText[4] = promotionLetter;
    }
    const char* accepted = view.moveText;
    if (checkMoveText(engine, view.moveText) != MoveTextAccepted) {
        accepted = view.altMoveText;
        if (checkMoveText(engine, view.altMoveText) != MoveTextAccepted) {
            setStatus(StatusRefusedText);
            return ResultRefused;
        }
    }
    // A game whose stack is full has ended drawn; no further move fits.
    if (!canMakeGameMove()) {
        setStatus(StatusRefusedText);
        return ResultRefused;
    }

    // The entry is added before the move is made, so it finds the piece on its from-square.
    view.addHistoryEntry(Move(engine.lastMove), 0, NoPiece);
    view.historyChanged = 1;
    enterMoveText(engine, accepted);
    view.rebuild(pos);
    state = UserMoved;
    countUp(plyCount);
    return ResultOk;
}

int32_t ChessApp::startThinking() {
    setStatus(StatusThinkingText);
    if (state != UserMoved) return ResultRefused;
    state = EngineThinking;
    // A new search starts without the stop of the last one; think clears the bit as well,
    // but the view of the game should not depend on when the worker gets the processor.
    stopRequested.store(false);
    clearSearchFlags(StopSearch);
    noteTimePerMove(gameSettings.timePerMove);
    thinkThread = CreateThread(nullptr, 0, thinkThreadMain, nullptr, 0, nullptr);
    if (!thinkThread) {
        closeForLackOfMemory();
        return ResultNoResource;
    }
    return ResultOk;
}

DWORD WINAPI ChessApp::thinkThreadMain(LPVOID) {
    const int32_t result = think(chessApp.engine);
    chessApp.verdict = result;
    PostMessageW(chessApp.mainWindow, WM_ENGINE_DONE, 0, 0);
    return DWORD(result);
}

int32_t ChessApp::onEngineDone() {
    // Without a thread there is no search to take over: the message of a search that was
    // already waited for when the program closed.
    if (!thinkThread) return ResultOk;
    const bool handleClosed = CloseHandle(thinkThread) != FALSE;
    thinkThread = nullptr;
    if (state == NewGamePending) return newGame(false);
    state = UserToMove;
    finishComputerMove();
    recordFinishedGame(*this);
    if (!handleClosed) return ResultNoResource;
    setStatus(StatusPromptText);
    return ResultOk;
}

void ChessApp::finishComputerMove() {
    // think leaves the computer to move when it found no move to make (it was mated or
    // stalemated at the start, or the game stack was full): then there is no move to enter
    // in the history, no ply to count and no new position to save.
    const bool computerMoved = pos.state.sideToMove != pos.computerSide;
    if (computerMoved) {
        view.addHistoryEntry(Move(engine.lastMove), CellBlack, engine.movedPiece);
        view.historyChanged = 1;
    }
    view.rebuild(pos);
    if (computerMoved) {
        countUp(plyCount);
        saveGame();
    }
    InvalidateRect(mainWindow, nullptr, FALSE);
}

void ChessApp::resetGame() {
    verdict = 0;
    newGameSetup();
    resetGameState();
    state = UserToMove;
    youClock.totalSeconds = youClock.moveSeconds = 0;
    meClock.totalSeconds = meClock.moveSeconds = 0;
    setStatus(StatusPromptText);
    repaintFlags |= RepaintAll;
}

int32_t ChessApp::newGame(bool stopRunningSearch) {
    if (stopRunningSearch && thinkThread) {
        requestStop();
        state = NewGamePending;
        return ResultOk;
    }
    recordAbandonedGame(*this);
    view.clearHistory();
    resetGame();
    startGameRecord();
    depthLimit = gameSettings.depth;
    view.rebuild(pos);
    plyCount = 0;
    // Painted from the background: the paint leaves the emptied history column alone, and it
    // must not go on showing the entries of the last game.
    InvalidateRect(mainWindow, nullptr, TRUE);
    return ResultOk;
}

int32_t ChessApp::onClockTick() {
    if (state == UserToMove) {
        youClock.tick();
        return ResultOk;
    }
    meClock.tick();
    noteTimePerMove(gameSettings.timePerMove);
    if (meClock.moveSeconds >= gameSettings.timePerMove) {
        meClock.moveSeconds = 0;
        requestStop();
    }
    return ResultOk;
}

void ChessApp::endOfGamePrompt() {
    const WCHAR* text = nullptr;
    const WCHAR* caption = nullptr;
    switch (verdict) {
        case 1:
        case 2:
            text = u"You won!\r\nDo you want to start new game";
            caption = u"You win";
            break;
        case 3:
        case 4:
            text = u"I won!\r\nDo you want to start new game";
            caption = u"I won";
            break;
        case 5:
        case 6:
            text = u"We draw!\r\nDo you want to start new game";
            caption = u"Draw";
            break;
        default:
            return;
    }
    if (messageBox(mainWindow, text, caption, MB_YESNO | MB_ICONINFORMATION) == IDYES) newGame(true);
}

void ChessApp::confirmNewGame() {
    if (messageBox(mainWindow, u"Do you want to start new game?", u"Start new game",
                   MB_YESNO | MB_ICONQUESTION) == IDYES)
        newGame(true);
}

void ChessApp::stopAndWaitForSearch() {
    if (!thinkThread) return;
    requestStop();
    WaitForSingleObject(thinkThread, INFINITE);
    CloseHandle(thinkThread);
    thinkThread = nullptr;
}

void ChessApp::closeForLackOfMemory() {
    messageBox(mainWindow, NoMemoryText, NoMemoryCaption, MB_OK | MB_ICONERROR);
    PostQuitMessage(0);
}

INT_PTR ChessApp::runDialog(int dialogId, DLGPROC procedure) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(dialogId), RT_DIALOG);
    if (!found) return -1;
    HGLOBAL loaded = LoadResource(instance, found);
    if (!loaded) return -1;
    const auto* dialog = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
    return DialogBoxIndirectParamW(instance, dialog, mainWindow, procedure, 0);
}

int32_t ChessApp::saveGame() {
    BYTE bytes[SavedGameSize];
    encodeSavedGame(meClock.totalSeconds, youClock.totalSeconds, plyCount, bytes);
    return writeSavedGame(bytes);
}

// Load, check, then commit: a stored game that fails any check is ignored, and the game stays
// as it is.
int32_t ChessApp::loadGame() {
    SavedGame game;
    const int32_t read = readSavedGame(game);
    if (read != ResultOk) return read;

    resetGame();
    meClock.totalSeconds = game.computerSeconds;
    youClock.totalSeconds = game.userSeconds;
    plyCount = game.plyCount;
    std::memcpy(pos.board, game.board, sizeof pos.board);
    std::memcpy(static_cast<void*>(&pos), &game.head, PositionHeadSize);
    deriveFromPlacement();
    assert(positionIsOk());
    startGameRecord(plyCount);
    view.clearHistory();
    view.rebuild(pos);
    InvalidateRect(mainWindow, nullptr, FALSE);
    return ResultOk;
}
