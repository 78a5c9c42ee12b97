// The Windows side of win32_system.h: the real registry, files, folders and windows.
#include "win32_system.h"

#define WIN32_LEAN_AND_MEAN
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <thread>

namespace hh::win32 {

namespace {
// Both character types hold 16-bit UTF-16 units on Windows, so the pointer is merely viewed
// differently; nothing is copied.
LPCWSTR wide(const char16_t* text) {
    return reinterpret_cast<LPCWSTR>(text);
}
HKEY keyOf(uintptr_t key) {
    return reinterpret_cast<HKEY>(key);
}
HANDLE fileOf(uintptr_t file) {
    return reinterpret_cast<HANDLE>(file);
}
// To be called straight after the failing call, since another system call on the same thread may
// replace the code.
long lastError() {
    return long(GetLastError());
}
}  // namespace

void useParentConsole() {
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    // Output already sent to a file, a pipe or a console keeps its destination.
    if (out && out != INVALID_HANDLE_VALUE && GetFileType(out) != FILE_TYPE_UNKNOWN) return;
    // Fails when the parent has no console; the streams then stay as they were.
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!std::freopen("CONOUT$", "w", stdout) || !std::freopen("CONOUT$", "w", stderr)) return;
}

long regOpenKey(uintptr_t parent, const char16_t* path, bool create, uintptr_t& key, bool& created) {
    HKEY result = nullptr;
    DWORD disposition = 0;
    LSTATUS status = create ? RegCreateKeyExW(keyOf(parent), wide(path), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                              KEY_READ | KEY_WRITE, nullptr, &result, &disposition)
                            : RegOpenKeyExW(keyOf(parent), wide(path), 0, KEY_READ | KEY_WRITE, &result);
    key = reinterpret_cast<uintptr_t>(result);
    // Only the creating call fills in the disposition, so a plain opening reports false, as does
    // finding an existing key.
    created = disposition == REG_CREATED_NEW_KEY;
    return status;
}

long regCloseKey(uintptr_t key) {
    return RegCloseKey(keyOf(key));
}

// The size is in bytes; for string types it includes the terminating null.
long regSetValue(uintptr_t key, const char16_t* name, uint32_t type, const uint8_t* data, uint32_t size) {
    return RegSetValueExW(keyOf(key), wide(name), 0, type, data, size);
}

long regQueryValue(uintptr_t key, const char16_t* name, uint32_t* type, uint8_t* data, uint32_t* size) {
    // Locals of type DWORD are needed because a pointer to uint32_t does not convert to a pointer
    // to DWORD, although both are 32 bits wide.
    DWORD t = 0, s = size ? *size : 0;
    LSTATUS status = RegQueryValueExW(keyOf(key), wide(name), nullptr, &t, data, size ? &s : nullptr);
    if (type) *type = t;
    // Passed on even after a failure: when the buffer is too small, ERROR_MORE_DATA comes with the
    // size needed.
    if (size) *size = s;
    return status;
}

long regDeleteValue(uintptr_t key, const char16_t* name) {
    return RegDeleteValueW(keyOf(key), wide(name));
}

std::u16string appDataFolder() {
    // SHGetFolderPathW takes no buffer length and expects room for MAX_PATH characters.
    wchar_t path[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(path));
}

long createFolder(const char16_t* path) {
    // Makes the last folder of the path only. One that already exists gives ERROR_ALREADY_EXISTS,
    // not 0.
    return CreateDirectoryW(wide(path), nullptr) ? 0 : lastError();
}

long openFile(const char16_t* path, bool reads, bool writes, uint32_t creation, uintptr_t& file) {
    // The creation value goes to CreateFileW unchanged, so it must be one of its dispositions,
    // such as OPEN_EXISTING. The file argument is set on success only.
    const DWORD access = (reads ? GENERIC_READ : 0) | (writes ? GENERIC_WRITE : 0);
    // Not shared for writing: two copies never interleave their writes to one file.
    HANDLE h =
        CreateFileW(wide(path), access, FILE_SHARE_READ, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return lastError();
    // Only a plain file on disk: not a device, a pipe or a folder.
    if (GetFileType(h) != FILE_TYPE_DISK) {
        // The caller receives no handle in this case, so it has to be closed here.
        CloseHandle(h);
        return ERROR_ACCESS_DENIED;
    }
    file = reinterpret_cast<uintptr_t>(h);
    return 0;
}

long closeFile(uintptr_t file) {
    return CloseHandle(fileOf(file)) ? 0 : lastError();
}

long readFile(uintptr_t file, void* buffer, uint32_t size, uint32_t& done) {
    DWORD n = 0;
    const BOOL ok = ReadFile(fileOf(file), buffer, size, &n, nullptr);
    // At the end of a file the read succeeds with 0 bytes done, so a result of 0 alone does not
    // mean that data arrived.
    done = n;
    return ok ? 0 : lastError();
}

long writeFile(uintptr_t file, const void* buffer, uint32_t size, uint32_t& done) {
    DWORD n = 0;
    const BOOL ok = WriteFile(fileOf(file), buffer, size, &n, nullptr);
    done = n;
    return ok ? 0 : lastError();
}

long seekFile(uintptr_t file, int64_t distance, int method, int64_t& at) {
    LARGE_INTEGER move{}, now{};
    move.QuadPart = distance;
    // The method must be 0, 1 or 2, counting from the start, the current position or the end:
    // distance -10 with method 2 lands ten bytes before the end.
    static constexpr DWORD methods[] = {FILE_BEGIN, FILE_CURRENT, FILE_END};
    if (!SetFilePointerEx(fileOf(file), move, &now, methods[method])) return lastError();
    at = now.QuadPart;
    return 0;
}

long fileSize(uintptr_t file, uint64_t& size) {
    LARGE_INTEGER s{};
    if (!GetFileSizeEx(fileOf(file), &s)) return lastError();
    size = uint64_t(s.QuadPart);
    return 0;
}

long truncateFile(uintptr_t file) {
    // The file ends at the current position, so the caller seeks there first; a position beyond
    // the old end lengthens the file.
    return SetEndOfFile(fileOf(file)) ? 0 : lastError();
}

long flushFile(uintptr_t file) {
    return FlushFileBuffers(fileOf(file)) ? 0 : lastError();
}

std::u16string userName() {
    // Room for the longest user name, 256 characters, and its null.
    wchar_t name[257] = {};
    DWORD size = 257;
    if (!GetUserNameW(name, &size)) return {};
    return std::u16string(reinterpret_cast<const char16_t*>(name));
}

LocalTime localTime() {
    SYSTEMTIME t{};
    GetLocalTime(&t);
    // The values are matched by position, with the day of the week (Sunday is 0) before the day of
    // the month.
    return {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

// ---- Instance finding.
namespace {
constexpr wchar_t ListenerClassPrefix[] = L"Tavrin.Instance.";
// The message another process posts to raise the window: registered, so no other program's
// window can take it for one of its own.
UINT raiseMessage() {
    // Processes registering the same string get the same number, which lets raiseListener and
    // listenerProc agree across programs.
    static const UINT message = RegisterWindowMessageW(L"Tavrin.Instance.Raise");
    return message;
}

std::wstring listenerClass(const std::u16string& className) {
    std::wstring name = ListenerClassPrefix;
    // Window classes are matched without regard to case, as the layer's own are.
    for (char16_t c : className) name += wchar_t(c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c);
    return name;
}
}  // namespace

struct Listener {
    std::wstring className;
    std::u16string title;
    // Called on the listener's own thread, not on the one that called startListener, while the
    // asking process waits for the answer.
    void (*raised)(void*) = nullptr;
    void* context = nullptr;
    HWND window = nullptr;
    std::thread thread;
};

namespace {
LRESULT CALLBACK listenerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        // Keeps the Listener passed to CreateWindowExW with the window, for later messages.
        // Default processing still follows, since it must approve the creation.
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == raiseMessage()) {
        if (auto* l = reinterpret_cast<Listener*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
            l->raised(l->context);
        // The answer raiseListener looks for; default processing would return 0.
        return 1;
    } else if (message == WM_CLOSE) {
        DestroyWindow(window);
        return 0;
    } else if (message == WM_DESTROY) {
        // Ends the message loop in startListener, and with it the thread that stopListener joins.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
}  // namespace

Listener* startListener(const std::u16string& className, const std::u16string& title, void (*raised)(void*),
                        void* context) {
    auto* l = new Listener{listenerClass(className), title, raised, context, nullptr, {}};
    HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!ready) {
        delete l;
        return nullptr;
    }
    // The window is created on this thread because a window's messages go to the thread that made
    // it.
    l->thread = std::thread([l, ready] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = listenerProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = l->className.c_str();
        RegisterClassW(&wc);
        // A message-only window: it is never shown, and it is found by searching under
        // HWND_MESSAGE, as findListener does.
        l->window = CreateWindowExW(0, l->className.c_str(), reinterpret_cast<LPCWSTR>(l->title.c_str()), 0,
                                    0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, l);
        // Signalled even when there is no window, or startListener would wait forever. The window
        // field is written before this and read after the wait.
        SetEvent(ready);
        if (!l->window) return;
        MSG msg;
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    });
    WaitForSingleObject(ready, INFINITE);
    CloseHandle(ready);
    if (!l->window) {
        // A thread must be joined before its object is destroyed, even if it has already returned;
        // otherwise the program is terminated.
        l->thread.join();
        delete l;
        return nullptr;
    }
    return l;
}

void setListenerTitle(Listener* l, const std::u16string& title) {
    // Changes the window's text, which findListener compares; the title field keeps its first
    // value. The call waits for the listener's thread to handle it.
    if (l) SetWindowTextW(l->window, reinterpret_cast<LPCWSTR>(title.c_str()));
}

void stopListener(Listener* l) {
    if (!l) return;
    // Posted, not destroyed directly, because only the owning thread can destroy a window. The
    // class can go once its window has, and the Listener last, as the thread uses it. Not to be
    // called from the raised callback, which would join its own thread.
    PostMessageW(l->window, WM_CLOSE, 0, 0);
    l->thread.join();
    UnregisterClassW(l->className.c_str(), GetModuleHandleW(nullptr));
    delete l;
}

uintptr_t findListener(const std::u16string& className, const char16_t* title) {
    const std::wstring cls = listenerClass(className);
    // A null title matches any; the result is 0 when no such window exists.
    return reinterpret_cast<uintptr_t>(FindWindowExW(HWND_MESSAGE, nullptr, cls.c_str(), wide(title)));
}

bool raiseListener(uintptr_t listener) {
    HWND window = reinterpret_cast<HWND>(listener);
    // The running copy may bring its window to the front: Windows lets only the program the
    // user is working with (this one) hand that right on.
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (process) AllowSetForegroundWindow(process);
    DWORD_PTR answer = 0;
    // True only if the window answered 1 within two seconds; a hung, vanished or differently
    // answering window gives false.
    return SendMessageTimeoutW(window, raiseMessage(), 0, 0, SMTO_ABORTIFHUNG, 2000, &answer) && answer == 1;
}

}  // namespace hh::win32
