// Threads, their handles, waiting and sleeping.
#include <chrono>
#include <thread>

#include "layer.h"

namespace hh {

namespace {
// Runs each thread detached and publishes its end through a shared record, held both by the thread
// and by the handle table, so that either side may let go first. CreateThread adds the record to
// the table; waits and exit code queries find it there under handleMutex and then use the record's
// own mutex. CloseHandle drops only the table's reference and leaves the thread running. A count
// of live threads rises before the start and falls at the end.
struct ThreadObject {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    DWORD exitCode = STILL_ACTIVE;
    DWORD id = 0;
};

std::mutex handleMutex;
std::unordered_map<uintptr_t, std::shared_ptr<ThreadObject>> threads;
// Ids start at 1 because 0 in currentId means that the thread has no id yet.
std::atomic<DWORD> nextThreadId{1};
thread_local DWORD currentId = 0;

// Returns a shared reference, so a waiter keeps the record alive even if another thread closes the
// handle meanwhile. An unknown handle gives null.
std::shared_ptr<ThreadObject> threadOf(HANDLE handle) {
    std::lock_guard lock(handleMutex);
    auto it = threads.find(tokenOf(handle));
    return it == threads.end() ? nullptr : it->second;
}
}  // namespace

bool closeFileHandle(HANDLE handle);  // files.cpp: true when handle was a file's

}  // namespace hh

using namespace hh;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter, DWORD flags,
                    LPDWORD threadId) {
    if (!start || (flags & CREATE_SUSPENDED)) {
        SetLastError(start ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto object = std::make_shared<ThreadObject>();
    object->id = nextThreadId.fetch_add(1);
    // Counted before the start, so that a very short thread cannot lower the count first. The
    // catch block takes it back if the start fails.
    liveThreads().fetch_add(1);
    try {
        std::thread([object, start, parameter] {
            currentId = object->id;
            DWORD code = start(parameter);
            {
                // Both fields change under one lock, so a waiter that sees done also reads the
                // final code.
                std::lock_guard lock(object->mutex);
                object->done = true;
                object->exitCode = code;
            }
            object->finished.notify_all();
            {
                // Under the queue's lock, so that a loop waiting for posts or for the last
                // thread to end cannot miss the wake-up.
                std::lock_guard queueLock(postQueue().mutex);
                liveThreads().fetch_sub(1);
            }
            postQueue().posted.notify_all();
        }).detach();
    } catch (...) {
        liveThreads().fetch_sub(1);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (threadId) *threadId = object->id;
    uintptr_t token = newToken();
    std::lock_guard lock(handleMutex);
    threads[token] = object;
    return toHandle<HANDLE>(token);
}

BOOL CloseHandle(HANDLE handle) {
    if (closeFileHandle(handle)) return TRUE;
    std::lock_guard lock(handleMutex);
    if (threads.erase(tokenOf(handle)) == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto object = threadOf(handle);
    if (!object) return WAIT_FAILED;
    std::unique_lock lock(object->mutex);
    if (milliseconds == INFINITE) {
        // The predicate covers a thread that ended before the wait began: the call then returns at
        // once, with no notification needed.
        object->finished.wait(lock, [&] { return object->done; });
        return WAIT_OBJECT_0;
    }
    // With 0 milliseconds this is a poll that gives WAIT_TIMEOUT while the thread still runs.
    bool done = object->finished.wait_for(lock, std::chrono::milliseconds(milliseconds),
                                          [&] { return object->done; });
    return done ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exitCode) {
    auto object = threadOf(thread);
    if (!object || !exitCode) return FALSE;
    std::lock_guard lock(object->mutex);
    *exitCode = object->exitCode;
    return TRUE;
}

DWORD GetCurrentThreadId() {
    // Threads that CreateThread did not start, such as the main one, get their id on their first
    // call here.
    if (currentId == 0) currentId = nextThreadId.fetch_add(1);
    return currentId;
}

void Sleep(DWORD milliseconds) {
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}
