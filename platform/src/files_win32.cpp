// Files on Windows, over the system's file handles: each file handle of the layer is a token
// for one native handle, opened only when it is a plain file on disk.
#include "handheld/files.h"
#include "layer.h"
#include "win32_system.h"

namespace hh {

namespace {
// Held for lookups and changes to the map; reads and writes on a file run after it is released.
std::mutex fileMutex;
// Token to native handle. An entry lives from a successful CreateFileW until closeFileHandle
// erases it.
std::unordered_map<uintptr_t, uintptr_t> files;

// Leaves file untouched when the token is unknown, so callers must test the result before using
// it.
bool nativeOf(HANDLE handle, uintptr_t& file) {
    std::lock_guard lock(fileMutex);
    auto it = files.find(tokenOf(handle));
    if (it == files.end()) return false;
    file = it->second;
    return true;
}

// Returns false so a BOOL function can set the error and leave in one statement. Functions with
// another failure value put it after a comma, as CreateFileW does with INVALID_HANDLE_VALUE.
bool fail(long error) {
    SetLastError(DWORD(error));
    return false;
}

// A path the system takes: absolute (a drive or a server), with no zero in it.
bool validPath(LPCWSTR path) {
    const std::u16string text = toU16(path);
    // The shortest drive path, such as C:\, has three characters; this also keeps the indexing
    // below in range.
    if (text.size() < 3) return false;
    // The slash is required: C:\a and c:/a pass, while C:a is refused because it depends on the
    // drive's current folder.
    const bool drive = ((text[0] >= u'A' && text[0] <= u'Z') || (text[0] >= u'a' && text[0] <= u'z')) &&
                       text[1] == u':' && (text[2] == u'\\' || text[2] == u'/');
    const bool server = text[0] == u'\\' && text[1] == u'\\';
    return drive || server;
}
}  // namespace

// False means the handle is not an open file here, and the last error is left alone. Erasing the
// entry makes a second close of the same token return false too.
bool closeFileHandle(HANDLE handle) {
    std::lock_guard lock(fileMutex);
    auto it = files.find(tokenOf(handle));
    if (it == files.end()) return false;
    win32::closeFile(it->second);
    files.erase(it);
    return true;
}

}  // namespace hh

using namespace hh;

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
    if (!path || folder != CSIDL_APPDATA) return fail(ERROR_INVALID_PARAMETER);
    const std::u16string found = win32::appDataFolder();
    // The caller passes no buffer size, so MAX_PATH characters are assumed. The text must be
    // shorter than that to leave room for the closing zero.
    if (found.empty() || found.size() >= MAX_PATH) return fail(ERROR_FILE_NOT_FOUND);
    if (create) {
        const long error = win32::createFolder(found.c_str());
        // A folder that exists already counts as success here, whereas CreateDirectoryW passes on
        // every error.
        if (error && error != ERROR_ALREADY_EXISTS) return fail(error);
    }
    std::copy(found.begin(), found.end(), path);
    path[found.size()] = 0;
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    if (!validPath(path)) return fail(ERROR_BAD_PATHNAME);
    const long error = win32::createFolder(path);
    return error ? fail(error) : TRUE;
}

// Share mode, security attributes, flags and template are ignored. Of the access bits, just
// GENERIC_READ and GENERIC_WRITE have an effect.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD, HANDLE) {
    if (!validPath(path)) return fail(ERROR_BAD_PATHNAME), INVALID_HANDLE_VALUE;
    // Other modes, TRUNCATE_EXISTING among them, are refused before the disk is touched.
    if (creation != CREATE_NEW && creation != CREATE_ALWAYS && creation != OPEN_EXISTING &&
        creation != OPEN_ALWAYS)
        return fail(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
    uintptr_t file = 0;
    const long error = win32::openFile(path, access & GENERIC_READ, access & GENERIC_WRITE, creation, file);
    if (error) return fail(error), INVALID_HANDLE_VALUE;
    const uintptr_t token = newToken();
    // Taken only after the open, so a slow disk does not hold up threads using other files.
    std::lock_guard lock(fileMutex);
    files[token] = file;
    return toHandle<HANDLE>(token);
}

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD done, LPVOID) {
    // Cleared first so that every failure below reports zero bytes.
    if (done) *done = 0;
    uintptr_t native = 0;
    if (!nativeOf(file, native)) return fail(ERROR_INVALID_HANDLE);
    if (size && !buffer) return fail(ERROR_INVALID_PARAMETER);
    uint32_t n = 0;
    // A count below size is still success; the caller learns of it through done.
    if (win32::readFile(native, buffer, size, n)) return fail(ERROR_READ_FAULT);
    if (done) *done = n;
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD done, LPVOID) {
    if (done) *done = 0;
    uintptr_t native = 0;
    if (!nativeOf(file, native)) return fail(ERROR_INVALID_HANDLE);
    if (size && !buffer) return fail(ERROR_INVALID_PARAMETER);
    uint32_t n = 0;
    const long error = win32::writeFile(native, buffer, size, n);
    // Stored before the error check, so a caller can see how much of a failed write went through.
    if (done) *done = n;
    if (error) return fail(error);
    // A short write without an error still fails: 300 of 512 bytes gives ERROR_WRITE_FAULT with
    // 300 in done.
    return n == size ? TRUE : fail(ERROR_WRITE_FAULT);
}

DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method) {
    uintptr_t native = 0;
    if (!nativeOf(file, native)) return fail(ERROR_INVALID_HANDLE), INVALID_SET_FILE_POINTER;
    const int how = method == FILE_BEGIN ? 0 : method == FILE_CURRENT ? 1 : method == FILE_END ? 2 : -1;
    if (how < 0) return fail(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
    // Alone, distance keeps its sign, so -4 moves back four bytes. With a high half, the low half
    // must be unsigned or its sign would overwrite the high bits: high -1 and low -4 join to
    // 0xFFFFFFFFFFFFFFFC, again -4.
    const int64_t offset =
        distanceHigh ? int64_t(uint64_t(uint32_t(*distanceHigh)) << 32 | uint32_t(distance)) : distance;
    int64_t at = 0;
    if (const long error = win32::seekFile(native, offset, how, at))
        return fail(error), INVALID_SET_FILE_POINTER;
    if (distanceHigh) *distanceHigh = LONG(uint64_t(at) >> 32);
    // A valid position can have the low half 0xFFFFFFFF, the same as INVALID_SET_FILE_POINTER. The
    // cleared error lets the caller tell the two apart.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(at));
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    uintptr_t native = 0;
    uint64_t size = 0;
    if (!nativeOf(file, native) || win32::fileSize(native, size))
        return fail(ERROR_INVALID_HANDLE), INVALID_FILE_SIZE;
    if (sizeHigh) *sizeHigh = DWORD(size >> 32);
    // Needed as in SetFilePointer: a size of 0x1FFFFFFFF has a low half equal to
    // INVALID_FILE_SIZE.
    SetLastError(ERROR_SUCCESS);
    return DWORD(size);
}

BOOL SetEndOfFile(HANDLE file) {
    uintptr_t native = 0;
    if (!nativeOf(file, native)) return fail(ERROR_INVALID_HANDLE);
    const long error = win32::truncateFile(native);
    return error ? fail(error) : TRUE;
}

BOOL FlushFileBuffers(HANDLE file) {
    uintptr_t native = 0;
    if (!nativeOf(file, native)) return fail(ERROR_INVALID_HANDLE);
    return win32::flushFile(native) ? fail(ERROR_WRITE_FAULT) : TRUE;
}

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
    if (!size) return fail(ERROR_INVALID_PARAMETER);
    const std::u16string name = win32::userName();
    if (name.empty()) return fail(ERROR_FILE_NOT_FOUND);
    // Sizes count characters with the closing zero. A four-letter name needs 5, so a size of 4
    // fails and gets 5 back; a null buffer is a way to ask for the size.
    if (!buffer || *size < name.size() + 1) {
        *size = DWORD(name.size() + 1);
        return fail(ERROR_INSUFFICIENT_BUFFER);
    }
    std::copy(name.begin(), name.end(), buffer);
    buffer[name.size()] = 0;
    *size = DWORD(name.size() + 1);
    return TRUE;
}

void GetLocalTime(LPSYSTEMTIME time) {
    if (!time) return;
    const win32::LocalTime t = win32::localTime();
    time->wYear = t.year;
    time->wMonth = t.month;
    time->wDayOfWeek = t.dayOfWeek;
    time->wDay = t.day;
    time->wHour = t.hour;
    time->wMinute = t.minute;
    time->wSecond = t.second;
    time->wMilliseconds = t.milliseconds;
}
