// The registry on Windows: the system's own, under HKEY_CURRENT_USER, so that the values are
// where Windows programs and tools (regedit, reg) expect them. Key handles are the system's.
// Names are checked as on Linux (no empty names, ".", ".." or zeros) so that both stores take
// the same keys.
#include "layer.h"
#include "win32_system.h"

namespace hh {
namespace {
constexpr size_t MaxValueSize = 1 << 20;

bool validPath(const std::u16string& path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(u'\\', start);
        if (end == std::u16string::npos) end = path.size();
        const std::u16string part = path.substr(start, end - start);
        if (part.empty() || part == u"." || part == u"..") return false;
        start = end + 1;
    }
    return true;
}

bool validValueName(LPCWSTR name) {
    const std::u16string text = toU16(name);
    return text != u"." && text != u"..";
}

uintptr_t nativeKey(HKEY key) {
    return reinterpret_cast<uintptr_t>(key);
}

LONG openKey(HKEY parent, LPCWSTR subKey, bool create, PHKEY result, LPDWORD disposition) {
    if (!result) return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const std::u16string path = toU16(subKey);
    if (!path.empty() && !validPath(path)) return ERROR_BAD_PATHNAME;
    uintptr_t key = 0;
    bool created = false;
    const long status = win32::regOpenKey(nativeKey(parent), path.c_str(), create, key, created);
    if (status != ERROR_SUCCESS) return LONG(status);
    if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = reinterpret_cast<HKEY>(key);
    return ERROR_SUCCESS;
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
    if (key == HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
    return LONG(win32::regCloseKey(nativeKey(key)));
}

LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD size) {
    if ((size && !data) || size > MaxValueSize) return ERROR_INVALID_PARAMETER;
    if (!validValueName(valueName)) return ERROR_BAD_PATHNAME;
    const std::u16string name = toU16(valueName);
    return LONG(win32::regSetValue(nativeKey(key), name.c_str(), type, data, size));
}

LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data, LPDWORD size) {
    if (data && !size) return ERROR_INVALID_PARAMETER;
    if (!validValueName(valueName)) return ERROR_BAD_PATHNAME;
    const std::u16string name = toU16(valueName);
    uint32_t t = 0, s = size ? *size : 0;
    const long status = win32::regQueryValue(nativeKey(key), name.c_str(), &t, data, size ? &s : nullptr);
    if (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
        if (type) *type = t;
        if (size) *size = s;
    }
    return LONG(status);
}

LONG RegDeleteValueW(HKEY key, LPCWSTR valueName) {
    if (!validValueName(valueName)) return ERROR_BAD_PATHNAME;
    const std::u16string name = toU16(valueName);
    return LONG(win32::regDeleteValue(nativeKey(key), name.c_str()));
}
