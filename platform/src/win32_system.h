// The Windows system calls behind the layer's registry, files and instance finding on Windows.
// The layer's own types (handheld.h) and <windows.h> cannot meet in one file, so this interface
// speaks in plain integers and UTF-16 strings: handles travel as uintptr_t, results are Windows
// error codes (whose numbers the layer's ERROR_ constants share).
#pragma once

#include <cstdint>
#include <string>

namespace hh::win32 {

// A window program has no console of its own: started from one (cmd, PowerShell), it writes
// its help and its messages there. Output already led elsewhere (a pipe, a file) stays so.
void useParentConsole();

// ---- Registry: keys are native HKEY values; 0x80000001 is HKEY_CURRENT_USER.
long regOpenKey(uintptr_t parent, const char16_t* path, bool create, uintptr_t& key, bool& created);
long regCloseKey(uintptr_t key);
long regSetValue(uintptr_t key, const char16_t* name, uint32_t type, const uint8_t* data, uint32_t size);
long regQueryValue(uintptr_t key, const char16_t* name, uint32_t* type, uint8_t* data, uint32_t* size);
long regDeleteValue(uintptr_t key, const char16_t* name);

// ---- Files: native file handles; every call returns 0 or the error code.
std::u16string appDataFolder();  // %APPDATA%, empty when unknown
long createFolder(const char16_t* path);
long openFile(const char16_t* path, bool reads, bool writes, uint32_t creation, uintptr_t& file);
long closeFile(uintptr_t file);
long readFile(uintptr_t file, void* buffer, uint32_t size, uint32_t& done);
long writeFile(uintptr_t file, const void* buffer, uint32_t size, uint32_t& done);
long seekFile(uintptr_t file, int64_t distance, int method, int64_t& at);  // 0 begin, 1 current, 2 end
long fileSize(uintptr_t file, uint64_t& size);
long truncateFile(uintptr_t file);
long flushFile(uintptr_t file);
std::u16string userName();
struct LocalTime {
    uint16_t year, month, dayOfWeek, day, hour, minute, second, milliseconds;
};
LocalTime localTime();

// ---- Instance finding: a hidden message-only window per application window class, named after
// the class and titled like the application's window, on a thread of its own.
struct Listener;
Listener* startListener(const std::u16string& className, const std::u16string& title, void (*raised)(void*),
                        void* context);
void setListenerTitle(Listener* listener, const std::u16string& title);
void stopListener(Listener* listener);
// The other process's listener for the class (and title, unless null): 0 when there is none.
uintptr_t findListener(const std::u16string& className, const char16_t* title);
bool raiseListener(uintptr_t listener);

}  // namespace hh::win32
