// Basic types, handles and helpers of the handheld platform layer.
//
// Text is UTF-16: WCHAR is char16_t, so literals are written u"...". Integer widths follow the
// platform's documented sizes (WORD 16, DWORD 32, LONG 32 bits); the message parameters WPARAM,
// LPARAM and LRESULT are pointer-sized so that a pointer can travel in them on a 64-bit host.
// Handles are opaque tokens handed out by the layer; they are compared, copied and passed back,
// never dereferenced by the application.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(_WIN32)
// Built for Windows, the system's headers (pulled in by SDL's) may have defined these as calling
// conventions, which a 64-bit program does not have.
#undef WINAPI
#undef CALLBACK
#undef APIENTRY
#endif
#define WINAPI
#define CALLBACK
#define APIENTRY

typedef int BOOL;
typedef unsigned char BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef short SHORT;
typedef unsigned short USHORT;
typedef char CHAR;
typedef char16_t WCHAR;
typedef WCHAR TCHAR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef LPWSTR LPTSTR;
typedef LPCWSTR LPCTSTR;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef DWORD* LPDWORD;
typedef LONG* LPLONG;
typedef BOOL* LPBOOL;
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef DWORD COLORREF;
typedef WORD ATOM;
typedef LONG HRESULT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#define HANDHELD_DECLARE_HANDLE(name) \
    struct name##__;                  \
    typedef struct name##__* name

HANDHELD_DECLARE_HANDLE(HWND);
HANDHELD_DECLARE_HANDLE(HDC);
HANDHELD_DECLARE_HANDLE(HBITMAP);
HANDHELD_DECLARE_HANDLE(HFONT);
HANDHELD_DECLARE_HANDLE(HPEN);
HANDHELD_DECLARE_HANDLE(HBRUSH);
HANDHELD_DECLARE_HANDLE(HRGN);
HANDHELD_DECLARE_HANDLE(HINSTANCE);
HANDHELD_DECLARE_HANDLE(HMENU);
HANDHELD_DECLARE_HANDLE(HACCEL);
HANDHELD_DECLARE_HANDLE(HICON);
HANDHELD_DECLARE_HANDLE(HKEY);
HANDHELD_DECLARE_HANDLE(HRSRC);
typedef void* HANDLE;
typedef void* HGDIOBJ;
typedef void* HGLOBAL;
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HANDLE* LPHANDLE;
typedef HKEY* PHKEY;

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
typedef RECT* LPRECT;
typedef const RECT* LPCRECT;

struct POINT {
    LONG x;
    LONG y;
};
typedef POINT* LPPOINT;

struct SIZE {
    LONG cx;
    LONG cy;
};
typedef SIZE* LPSIZE;

// Helpers the platform defines as macros, here as functions of the same names.
constexpr WORD LOWORD(uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr BYTE LOBYTE(uintptr_t v) {
    return static_cast<BYTE>(v & 0xFF);
}
constexpr BYTE HIBYTE(uintptr_t v) {
    return static_cast<BYTE>((v >> 8) & 0xFF);
}
constexpr LONG MAKELONG(WORD low, WORD high) {
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr WPARAM MAKEWPARAM(WORD low, WORD high) {
    return static_cast<WPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
    return static_cast<LPARAM>(static_cast<DWORD>(MAKELONG(low, high)));
}
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) {
    return static_cast<BYTE>(c & 0xFF);
}
constexpr BYTE GetGValue(COLORREF c) {
    return static_cast<BYTE>((c >> 8) & 0xFF);
}
constexpr BYTE GetBValue(COLORREF c) {
    return static_cast<BYTE>((c >> 16) & 0xFF);
}

// A resource number in place of a resource name.
inline LPWSTR MAKEINTRESOURCEW(UINT_PTR id) {
    return reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(static_cast<WORD>(id)));
}
inline bool IS_INTRESOURCE(LPCWSTR name) {
    return (reinterpret_cast<UINT_PTR>(name) >> 16) == 0;
}
#define MAKEINTRESOURCE MAKEINTRESOURCEW

// Last-error codes (GetLastError) and registry results.
#define ERROR_SUCCESS 0L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_INVALID_DATA 13L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BAD_PATHNAME 161L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_CANNOT_FIND_WND_CLASS 1407L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_REGISTRY_IO_FAILED 1016L
// The desktop back end found no display: CreateWindowExW of a top-level window fails with this.
#define ERROR_DEVICE_NOT_AVAILABLE 4319L

extern "C++" {
DWORD GetLastError();
void SetLastError(DWORD error);
}
