// The registry's key paths and value names on arbitrary text. The input holds up to three
// lines: a key path to create, a second key path to open, and a value name. Bytes stand for
// themselves, except that 0xFF and the two bytes after it give one UTF-16 unit (low byte
// first), so any unit can appear. Each input starts from an empty store in a folder of its
// own. What must hold: a path is taken exactly when each of its backslash-separated names
// is non-empty, not "." or ".." and short enough for a file name; a created key holds what
// is written to it; a second path reaches an existing key exactly when it names it or one
// of the keys above it; nothing appears outside the store; no descriptor is left open.
#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <handheld.h>

#include "tests/fuzz/fuzz_support.h"

namespace {

namespace fs = std::filesystem;

fs::path configHome;  // XDG_CONFIG_HOME of this process

std::u16string unitsOf(std::string_view bytes) {
    std::u16string units;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const uint8_t b = uint8_t(bytes[i]);
        if (b == 0xFF && i + 2 < bytes.size()) {
            units += char16_t(uint8_t(bytes[i + 1]) | uint8_t(bytes[i + 2]) << 8);
            i += 2;
        } else {
            units += char16_t(b);
        }
    }
    return units.substr(0, units.find(u'\0'));  // the layer reads up to the terminator
}

std::vector<std::u16string> namesOf(const std::u16string& path) {
    std::vector<std::u16string> names;
    if (path.empty()) return names;  // the root itself
    size_t start = 0;
    for (;;) {
        const size_t end = path.find(u'\\', start);
        names.push_back(path.substr(start, end == std::u16string::npos ? std::u16string::npos : end - start));
        if (end == std::u16string::npos) return names;
        start = end + 1;
    }
}

// The length of a name's file name: letters, digits, ".-_ " stay, others become "%XXXX".
size_t fileNameLength(const std::u16string& name) {
    size_t length = 0;
    for (char16_t c : name) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                           c == u'.' || c == u'-' || c == u'_' || c == u' ';
        length += plain ? 1 : 5;
    }
    return length;
}

bool acceptableName(const std::u16string& name) {
    return !name.empty() && name != u"." && name != u"..";
}

enum class Verdict { Refused, Taken, EitherWay };

// Refused when a name is malformed, taken when every name fits a file name, and either
// way when a well-formed name is too long for the file system.
Verdict pathVerdict(const std::vector<std::u16string>& names) {
    Verdict verdict = Verdict::Taken;
    for (const std::u16string& name : names) {
        if (!acceptableName(name)) return Verdict::Refused;
        if (fileNameLength(name) > 255) verdict = Verdict::EitherWay;
    }
    return verdict;
}

bool isPrefix(const std::vector<std::u16string>& prefix, const std::vector<std::u16string>& names) {
    if (prefix.size() > names.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (prefix[i] != names[i]) return false;
    return true;
}

int openDescriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (readdir(dir)) ++count;
        closedir(dir);
    }
    return count;
}

// Only the store's own folders may exist above the store.
void requireNothingOutsideTheStore() {
    const char* chain[] = {"tavrin", "registry", "HKEY_CURRENT_USER"};
    fs::path folder = configHome;
    for (const char* expected : chain) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().filename() != expected)
                fuzzFailure("something appeared outside the store", entry.path().string());
        folder /= expected;
        if (!fs::exists(folder)) return;
    }
}

void failWith(const char* what, const std::u16string& path, LONG result) {
    std::string text;
    for (char16_t c : path) text += c >= 32 && c < 127 ? char(c) : '?';
    fuzzFailure(what, "path: " + text + "\nresult: " + std::to_string(result));
}

HKEY createKey(const std::u16string& path, const std::vector<std::u16string>& names) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    const LONG result = RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, const_cast<LPWSTR>(u""), 0, 0,
                                        nullptr, &key, &disposition);
    const Verdict verdict = pathVerdict(names);
    if (result == ERROR_SUCCESS) {
        if (verdict == Verdict::Refused) failWith("a malformed key path was taken", path, result);
        if (disposition != (names.empty() ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY))
            failWith("a key of an empty store was not new", path, result);
        return key;
    }
    if (key) failWith("a refused key path returned a handle", path, result);
    if (verdict == Verdict::Taken) failWith("a sound key path was refused", path, result);
    return nullptr;
}

void writeAndReadBack(HKEY key, const std::u16string& valueName, std::string_view data) {
    const LONG set = RegSetValueExW(key, valueName.c_str(), 0, REG_BINARY,
                                    reinterpret_cast<const BYTE*>(data.data()), DWORD(data.size()));
    const bool nameFits = valueName.empty() || (acceptableName(valueName) && fileNameLength(valueName) < 200);
    if (set != ERROR_SUCCESS) {
        if (nameFits) failWith("a sound value name was refused", valueName, set);
        return;
    }
    if (!valueName.empty() && !acceptableName(valueName))
        failWith("a malformed value name was taken", valueName, set);
    std::vector<BYTE> back(data.size() + 1);
    DWORD type = 0, size = DWORD(back.size());
    const LONG read = RegQueryValueExW(key, valueName.c_str(), nullptr, &type, back.data(), &size);
    if (read != ERROR_SUCCESS || type != REG_BINARY || size != data.size() ||
        std::memcmp(back.data(), data.data(), data.size()) != 0)
        failWith("a value does not read back as written", valueName, read);
    if (RegDeleteValueW(key, valueName.c_str()) != ERROR_SUCCESS)
        failWith("a value could not be deleted", valueName, 0);
}

void openSecond(const std::u16string& path, const std::vector<std::u16string>& created, bool wasCreated) {
    const std::vector<std::u16string> names = namesOf(path);
    HKEY key = nullptr;
    const LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, 0, &key);
    const Verdict verdict = pathVerdict(names);
    // A creation that failed on a name too long for a file name may leave the keys above it.
    const bool mayExist =
        names.empty() || (isPrefix(names, created) && pathVerdict(created) != Verdict::Refused);
    const bool exists = names.empty() || (wasCreated && isPrefix(names, created));
    if (result == ERROR_SUCCESS) {
        RegCloseKey(key);
        if (verdict == Verdict::Refused) failWith("a malformed key path was opened", path, result);
        if (!mayExist) failWith("a key that was never created was opened", path, result);
    } else if (exists && verdict == Verdict::Taken) {
        failWith("an existing key could not be opened", path, result);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    configHome = useTemporaryConfigHome("registry-fuzz");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    std::string_view rest = text;
    for (int i = 0; i < 3 && !rest.empty(); ++i) {
        const size_t end = i < 2 ? rest.find('\n') : std::string_view::npos;
        parts[i] = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    const std::u16string first = unitsOf(parts[0]), second = unitsOf(parts[1]), valueName = unitsOf(parts[2]);
    const std::vector<std::u16string> created = namesOf(first);

    const int descriptors = openDescriptors();
    HKEY key = createKey(first, created);
    if (key) {
        writeAndReadBack(key, valueName, text);
        RegCloseKey(key);
    }
    openSecond(second, created, key != nullptr);
    requireNothingOutsideTheStore();
    if (openDescriptors() != descriptors) fuzzFailure("a registry call left a descriptor open");

    std::error_code ignored;
    fs::remove_all(configHome / "tavrin", ignored);
    return 0;
}
