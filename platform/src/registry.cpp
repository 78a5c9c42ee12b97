// The registry: a per-user store of one folder per key and one file per value under
// ${XDG_CONFIG_HOME:-~/.config}/tavrin/registry/HKEY_CURRENT_USER. Names are kept as readable
// file names (other characters escaped as %XXXX), walked with openat and O_NOFOLLOW so that no
// path leaves the store, and values are replaced by writing a temporary file and renaming it.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "layer.h"

namespace hh {

namespace {
// Implements registry calls on top of folders and files. openKey walks the path one folder at a
// time and stores the last descriptor under a new token, which becomes the HKEY; keyDirectory
// turns a handle back into that descriptor for the value calls, and RegCloseKey closes it. A value
// file holds the Magic bytes, a four-byte type and the raw data. The mutex guards only the map of
// open keys, not the file work done with a descriptor.
constexpr char Magic[4] = {'T', 'R', 'V', '1'};
// The limit applies to the data alone; the reader allows 8 bytes more for the header, 1,048,584 in
// total.
constexpr size_t MaxValueSize = 1 << 20;

// The map entry owns the descriptor, which stays open until RegCloseKey.
struct Key {
    int directory = -1;
};
std::mutex keyMutex;
std::unordered_map<uintptr_t, Key> keys;

std::string homeDirectory() {
    // A relative HOME is ignored in favour of the password database. If that has no entry either,
    // the result is empty.
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

std::string storeRoot() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // Only an absolute XDG_CONFIG_HOME counts. With no base at all the empty result makes openRoot
    // return -1.
    std::string base = config && *config == '/'  ? config
                       : homeDirectory().empty() ? ""
                                                 : homeDirectory() + "/.config";
    return base.empty() ? "" : base + "/tavrin/registry/HKEY_CURRENT_USER";
}

// Creates each missing folder of an absolute path, readable by the owner only.
int openRoot() {
    std::string root = storeRoot();
    if (root.empty()) return -1;
    int fd = open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    size_t start = 1;
    while (fd >= 0 && start < root.size()) {
        size_t end = root.find('/', start);
        if (end == std::string::npos) end = root.size();
        std::string part = root.substr(start, end - start);
        start = end + 1;
        if (part.empty()) continue;
        // The result is ignored because the folder usually exists already; the openat below
        // decides whether the walk can go on.
        mkdirat(fd, part.c_str(), 0700);
        int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Each step swaps the parent's descriptor for the child's, so just one is open at a time.
        // If openat failed, fd becomes -1, which ends the loop and is returned.
        close(fd);
        fd = next;
    }
    return fd;
}

// A registry name as a file name; empty names, "." and ".." are refused.
bool fileNameFor(const std::u16string& name, std::string& out) {
    if (name.empty() || name == u"." || name == u"..") return false;
    out.clear();
    for (char16_t c : name) {
        // A zero character would cut the file name short in the system calls, so the name is
        // refused.
        if (c == 0) return false;
        bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                     c == u'.' || c == u'-' || c == u'_' || c == u' ';
        if (plain) {
            out += char(c);
        } else {
            char escaped[8];
            // '%' is not in the plain set and becomes %0025 itself, so an escaped name cannot
            // collide with a literal one. A slash becomes %002F and cannot act as a path
            // separator.
            std::snprintf(escaped, sizeof escaped, "%%%04X", unsigned(c));
            out += escaped;
        }
    }
    return true;
}

bool splitPath(const std::u16string& path, std::vector<std::string>& parts) {
    size_t start = 0;
    // The <= makes a trailing backslash yield one more, empty part, which fileNameFor refuses;
    // "A\B" gives two parts, while "A\" and "A\\B" fail.
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string::npos) end = path.size();
        std::string part;
        if (!fileNameFor(path.substr(start, end - start), part)) return false;
        parts.push_back(part);
        start = end + 1;
    }
    return true;
}

int keyDirectory(HKEY key) {
    if (key == HKEY_CURRENT_USER) return -2;  // the root, opened on demand
    std::lock_guard lock(keyMutex);
    auto it = keys.find(tokenOf(key));
    return it == keys.end() ? -1 : it->second.directory;
}

LONG openKey(HKEY parent, LPCWSTR subKey, bool create, PHKEY result, LPDWORD disposition) {
    // After this check *result is null until the key is open, so a failed call leaves no stale
    // handle.
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    int base = keyDirectory(parent);
    if (base == -1) return ERROR_INVALID_HANDLE;
    std::vector<std::string> parts;
    std::u16string path = toU16(subKey);
    if (!path.empty() && !splitPath(path, parts)) return ERROR_BAD_PATHNAME;
    // The parent's descriptor is duplicated because the walk closes each folder it leaves, and the
    // parent key must stay usable. An empty path therefore gives an independent second handle to
    // the same key.
    int fd = base == -2 ? openRoot() : fcntl(base, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) return ERROR_ACCESS_DENIED;
    bool created = false;
    for (const std::string& part : parts) {
        // mkdirat succeeds only for a folder that was missing, so created tells a new key from an
        // existing one. Missing parents are made along the way.
        if (create && mkdirat(fd, part.c_str(), 0700) == 0) created = true;
        int next = openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        close(fd);
        if (next < 0) return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
        fd = next;
    }
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    uintptr_t token = newToken();
    {
        std::lock_guard lock(keyMutex);
        keys[token] = Key{fd};
    }
    *result = toHandle<HKEY>(token);
    return ERROR_SUCCESS;
}

std::string valueFile(LPCWSTR name, bool& ok) {
    std::string file;
    std::u16string text = toU16(name);
    // An empty name is allowed here, unlike for keys, and gives the file "~" alone.
    ok = text.empty() || fileNameFor(text, file);
    return "~" + file;  // '~' never starts a key's folder name, which escapes it
}

bool writeAll(int fd, const void* data, size_t size) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        // write may take only part of the data, so the loop moves on by what was accepted. An
        // interrupted call is repeated, and a result of 0 counts as failure so that the loop
        // cannot run for ever.
        ssize_t n = write(fd, p, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        size -= size_t(n);
    }
    return true;
}
}  // namespace

}  // namespace hh

using namespace hh;

LONG RegCreateKeyExW(HKEY key, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
                     PHKEY result, LPDWORD disposition) {
    return openKey(key, subKey, true, result, disposition);
}

LONG RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM, PHKEY result) {
    return openKey(key, subKey, false, result, nullptr);
}

LONG RegCloseKey(HKEY key) {
    std::lock_guard lock(keyMutex);
    auto it = keys.find(tokenOf(key));
    if (it == keys.end()) return ERROR_INVALID_HANDLE;
    // Keys opened below this one hold descriptors of their own and stay valid.
    close(it->second.directory);
    keys.erase(it);
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    int dir = keyDirectory(key);
    if (dir < 0) return ERROR_INVALID_HANDLE;
    // Null data is accepted together with size 0, which stores an empty value.
    if ((size && !data) || size > MaxValueSize) return ERROR_INVALID_PARAMETER;
    bool ok = false;
    std::string file = valueFile(valueName, ok);
    if (!ok) return ERROR_BAD_PATHNAME;
    // The process id separates programs and the token separates calls within one, so two writers
    // of the same value do not share a temporary file.
    std::string temporary =
        "." + file + "." + std::to_string(getpid()) + "." + std::to_string(newToken()) + ".tmp";
    int fd = openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return ERROR_ACCESS_DENIED;
    // The first word is a placeholder that Magic overwrites byte for byte; the type follows in the
    // machine's byte order.
    uint32_t header[2] = {0, type};
    std::memcpy(&header[0], Magic, 4);
    // The data must reach the disk before the rename; otherwise a crash could leave the new name
    // on an incomplete file.
    bool written = writeAll(fd, header, sizeof header) && writeAll(fd, data, size) && fsync(fd) == 0;
    // close stands on the left so that it runs even when writing has failed, and its own error
    // counts as a failed write.
    written = close(fd) == 0 && written;
    if (!written || renameat(dir, temporary.c_str(), dir, file.c_str()) != 0) {
        unlinkat(dir, temporary.c_str(), 0);
        return ERROR_REGISTRY_IO_FAILED;
    }
    // Flushes the folder too, so that the rename itself survives a crash.
    fsync(dir);
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    int dir = keyDirectory(key);
    if (dir < 0) return ERROR_INVALID_HANDLE;
    // With null data the call only asks for type and length; with a buffer, size must say how
    // large it is.
    if (data && !size) return ERROR_INVALID_PARAMETER;
    bool ok = false;
    std::string file = valueFile(valueName, ok);
    if (!ok) return ERROR_BAD_PATHNAME;
    // Only a regular file of a size the store writes is a value. Opening without waiting
    // matters: a FIFO (or a device) in its place would otherwise block the open, or the reads,
    // for ever. Anything else counts as no value at all.
    int fd = openat(dir, file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || size_t(st.st_size) > MaxValueSize + 8) {
        close(fd);
        return ERROR_FILE_NOT_FOUND;
    }
    uint32_t header[2] = {};
    bool valid = st.st_size >= 8 && read(fd, header, 8) == 8 && std::memcmp(&header[0], Magic, 4) == 0;
    if (!valid) {
        close(fd);
        return ERROR_INVALID_DATA;
    }
    DWORD length = DWORD(st.st_size - 8);
    // The type is handed out before the buffer check, so the caller gets it even with
    // ERROR_MORE_DATA.
    if (type) *type = header[1];
    LONG result = ERROR_SUCCESS;
    if (data) {
        // A buffer that is too small receives nothing: for a value of 12 bytes and *size = 8, data
        // stays untouched and *size becomes 12, so the caller can try again.
        if (*size < length) {
            result = ERROR_MORE_DATA;
        } else {
            size_t done = 0;
            while (done < length) {
                ssize_t n = read(fd, data + done, length - done);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                done += size_t(n);
            }
            // The file ended or failed before the length that fstat gave.
            if (done != length) result = ERROR_INVALID_DATA;
        }
    }
    if (size) *size = length;
    close(fd);
    return result;
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    int dir = keyDirectory(key);
    if (dir < 0) return ERROR_INVALID_HANDLE;
    bool ok = false;
    std::string file = valueFile(valueName, ok);
    if (!ok) return ERROR_BAD_PATHNAME;
    // With flags 0 unlinkat does not remove folders. Each failure, whatever its cause, is reported
    // as a missing value.
    return unlinkat(dir, file.c_str(), 0) == 0 ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}
