// Files over POSIX descriptors: each file handle is a token for one descriptor, opened with
// O_NOFOLLOW and O_CLOEXEC and checked to be a regular file.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <string>
#include <unordered_map>

#include "handheld/files.h"
#include "layer.h"

namespace hh {

namespace {
// Maps file handles to POSIX descriptors and carries out file, folder, user name and clock calls
// with system functions. CreateFileW stores a descriptor under a fresh token, the other handle
// calls look it up through descriptorOf, and closeFileHandle closes it and removes the entry. The
// mutex guards this shared table. Paths pass through systemPath first, and failures go through
// fail, which records the error code that the caller reads afterwards.
std::mutex fileMutex;
std::unordered_map<uintptr_t, int> files;

// Gives -1 for a handle that was never opened or is already closed.
int descriptorOf(HANDLE handle) {
    std::lock_guard lock(fileMutex);
    auto it = files.find(tokenOf(handle));
    return it == files.end() ? -1 : it->second;
}

LONG errorFor(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR:
            return ERROR_FILE_NOT_FOUND;
        case EEXIST:
            return ERROR_ALREADY_EXISTS;
        case ENOSPC:
        case EDQUOT:
            return ERROR_HANDLE_DISK_FULL;
        case ENAMETOOLONG:
        case ELOOP:
            return ERROR_BAD_PATHNAME;
        default:
            // Any errno without a case of its own is reported as access denied.
            return ERROR_ACCESS_DENIED;
    }
}

// Returning false lets BOOL functions report an error in one return statement; functions with
// other results put their failure value after a comma.
bool fail(LONG error) {
    SetLastError(DWORD(error));
    return false;
}

// A path as the system spells it; empty when it is not absolute or holds a zero.
std::string systemPath(LPCWSTR path) {
    std::u16string text = toU16(path);
    // Either slash may start the path, so "\data\a.txt" becomes "/data/a.txt", while a path with a
    // drive letter is refused.
    if (text.empty() || (text[0] != u'\\' && text[0] != u'/')) return {};
    for (char16_t& c : text) {
        if (c == 0) return {};
        if (c == u'\\') c = u'/';
    }
    return toUtf8(text);
}

std::string homeDirectory() {
    // HOME counts only when it is absolute; otherwise the user database decides, and the result
    // may be empty.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

bool makeFolders(const std::string& path) {
    // Creates each parent in turn: "/a/b/c" makes "/a", then "/a/b", and the last part follows
    // below. Failures are ignored because most often the folder exists; the final stat decides.
    for (size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
        mkdir(path.substr(0, at).c_str(), 0700);
    mkdir(path.c_str(), 0700);
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

// Closing and erasing happen under one lock, so a second close of the same handle finds no entry
// and returns false.
bool closeFileHandle(HANDLE handle) {
    std::lock_guard lock(fileMutex);
    auto it = files.find(tokenOf(handle));
    if (it == files.end()) return false;
    close(it->second);
    files.erase(it);
    return true;
}

}  // namespace hh

using namespace hh;

BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
    // The application data folder is the only one supported.
    if (!path || folder != CSIDL_APPDATA) return fail(ERROR_INVALID_PARAMETER);
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string found = data && *data == '/'      ? data
                        : homeDirectory().empty() ? ""
                                                  : homeDirectory() + "/.local/share";
    while (found.size() > 1 && found.back() == '/') found.pop_back();
    const std::u16string text = fromUtf8(found);
    // The length is in UTF-16 units and must leave room for the terminator. This is checked before
    // any folder is created.
    if (found.empty() || text.size() >= MAX_PATH) return fail(ERROR_FILE_NOT_FOUND);
    if (create && !makeFolders(found)) return fail(errorFor(errno));
    std::copy(text.begin(), text.end(), path);
    path[text.size()] = 0;
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    const std::string name = systemPath(path);
    if (name.empty()) return fail(ERROR_BAD_PATHNAME);
    // An existing folder fails with ERROR_ALREADY_EXISTS, which callers can treat as success.
    return mkdir(name.c_str(), 0700) == 0 ? TRUE : fail(errorFor(errno));
}

// Sharing mode, security attributes, file attributes and template handle are ignored. New files
// are readable and writable by their owner only.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD, HANDLE) {
    const std::string name = systemPath(path);
    if (name.empty()) return fail(ERROR_BAD_PATHNAME), INVALID_HANDLE_VALUE;
    // O_NOFOLLOW makes a symbolic link as the last path component fail with ELOOP, reported as
    // ERROR_BAD_PATHNAME; links in earlier components are still followed.
    int flags = O_NOFOLLOW | O_CLOEXEC;
    const bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
    // Asking for neither read nor write access opens the file for reading.
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (creation) {
        case CREATE_NEW:
            flags |= O_CREAT | O_EXCL;
            break;
        case CREATE_ALWAYS:
            flags |= O_CREAT | O_TRUNC;
            break;
        case OPEN_EXISTING:
            break;
        case OPEN_ALWAYS:
            flags |= O_CREAT;
            break;
        default:
            return fail(ERROR_INVALID_PARAMETER), INVALID_HANDLE_VALUE;
    }
    const int fd = open(name.c_str(), flags, 0600);
    if (fd < 0) return fail(errorFor(errno)), INVALID_HANDLE_VALUE;
    struct stat st {};
    // Opening a folder for reading succeeds on POSIX, so the type needs its own check. It is made
    // on the descriptor, and so on the very file that was opened.
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return fail(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
    }
    const uintptr_t token = newToken();
    std::lock_guard lock(fileMutex);
    files[token] = fd;
    return toHandle<HANDLE>(token);
}

// End of file is a success with a count of 0, and a read may return fewer bytes than asked for.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD done, LPVOID) {
    if (done) *done = 0;
    const int fd = descriptorOf(file);
    if (fd < 0) return fail(ERROR_INVALID_HANDLE);
    if (size && !buffer) return fail(ERROR_INVALID_PARAMETER);
    ssize_t n = 0;
    // A signal may interrupt the read before any data arrives; it is then simply repeated.
    do n = read(fd, buffer, size);
    while (n < 0 && errno == EINTR);
    if (n < 0) return fail(ERROR_READ_FAULT);
    if (done) *done = DWORD(n);
    return TRUE;
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD done, LPVOID) {
    if (done) *done = 0;
    const int fd = descriptorOf(file);
    if (fd < 0) return fail(ERROR_INVALID_HANDLE);
    if (size && !buffer) return fail(ERROR_INVALID_PARAMETER);
    const char* p = static_cast<const char*>(buffer);
    DWORD written = 0;
    // One write may take only part of the data: if 60 of 100 bytes go out, the next round writes
    // the remaining 40 from offset 60.
    while (written < size) {
        const ssize_t n = write(fd, p + written, size - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The caller learns how much reached the file before the failure.
            if (done) *done = written;
            return fail(n < 0 ? errorFor(errno) : ERROR_WRITE_FAULT);
        }
        written += DWORD(n);
    }
    if (done) *done = written;
    return TRUE;
}

DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method) {
    const int fd = descriptorOf(file);
    if (fd < 0) return fail(ERROR_INVALID_HANDLE), INVALID_SET_FILE_POINTER;
    const int whence = method == FILE_BEGIN     ? SEEK_SET
                       : method == FILE_CURRENT ? SEEK_CUR
                       : method == FILE_END     ? SEEK_END
                                                : -1;
    if (whence < 0) return fail(ERROR_INVALID_PARAMETER), INVALID_SET_FILE_POINTER;
    const int64_t offset =
        distanceHigh ? int64_t(uint64_t(uint32_t(*distanceHigh)) << 32 | uint32_t(distance)) : distance;
    const off_t at = lseek(fd, off_t(offset), whence);
    if (at < 0)
        return fail(errno == EINVAL ? ERROR_NEGATIVE_SEEK : ERROR_INVALID_PARAMETER),
               INVALID_SET_FILE_POINTER;
    if (distanceHigh) *distanceHigh = LONG(uint64_t(at) >> 32);
    // The low half of a valid position can equal INVALID_SET_FILE_POINTER, so callers need a
    // cleared error code to tell success from failure. GetFileSize does the same.
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(at));
}

DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    const int fd = descriptorOf(file);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) return fail(ERROR_INVALID_HANDLE), INVALID_FILE_SIZE;
    if (sizeHigh) *sizeHigh = DWORD(uint64_t(st.st_size) >> 32);
    SetLastError(ERROR_SUCCESS);
    return DWORD(uint64_t(st.st_size));
}

BOOL SetEndOfFile(HANDLE file) {
    const int fd = descriptorOf(file);
    if (fd < 0) return fail(ERROR_INVALID_HANDLE);
    // Moving by 0 only reads the current position, which becomes the new length; the file is cut
    // or extended with zeros to fit.
    const off_t at = lseek(fd, 0, SEEK_CUR);
    return at >= 0 && ftruncate(fd, at) == 0 ? TRUE : fail(errorFor(errno));
}

BOOL FlushFileBuffers(HANDLE file) {
    const int fd = descriptorOf(file);
    if (fd < 0) return fail(ERROR_INVALID_HANDLE);
    return fsync(fd) == 0 ? TRUE : fail(ERROR_WRITE_FAULT);
}

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
    if (!size) return fail(ERROR_INVALID_PARAMETER);
    const passwd* pw = getpwuid(getuid());
    if (!pw || !pw->pw_name || !*pw->pw_name) return fail(ERROR_FILE_NOT_FOUND);
    const std::u16string name = fromUtf8(pw->pw_name);
    // On input size is the capacity, on output the length with its terminator. A four-letter name
    // needs 5, so a capacity of 4 fails but reports 5 for the next try.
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
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    // The C library counts years from 1900 and months from 0, so a tm_year of 100 becomes 2000 and
    // a tm_mon of 0 becomes 1.
    time->wYear = WORD(local.tm_year + 1900);
    time->wMonth = WORD(local.tm_mon + 1);
    time->wDayOfWeek = WORD(local.tm_wday);
    time->wDay = WORD(local.tm_mday);
    time->wHour = WORD(local.tm_hour);
    time->wMinute = WORD(local.tm_min);
    time->wSecond = WORD(local.tm_sec);
    // Taken from the same clock reading as the seconds, so the two always agree; 250000000
    // nanoseconds give 250.
    time->wMilliseconds = WORD(now.tv_nsec / 1000000);
}
