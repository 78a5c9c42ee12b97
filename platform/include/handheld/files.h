// Files and folders, the special folders of the shell, the user's name and the local time.
//
// Paths are absolute UTF-16 texts; both '\' and '/' separate names ('\' is read as '/').
// Files are opened without following a symbolic link in the last name and must be regular
// files. CSIDL_APPDATA is the user's data folder: $XDG_DATA_HOME, or ~/.local/share.
// A file handle is closed with CloseHandle.
#pragma once

#include "handheld/system.h"

#define MAX_PATH 260

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define FILE_ATTRIBUTE_NORMAL 0x00000080
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-1)))
#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_INSUFFICIENT_BUFFER 122L

#define CSIDL_APPDATA 0x001a

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

// The folder into path (MAX_PATH units); with create, missing folders are made (owner only).
BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);
// Makes one folder, readable by the owner only; ERROR_ALREADY_EXISTS when it is there.
BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
// share, security, flags and template are not used. A new file is readable by the owner only.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD creation,
                   DWORD flags, HANDLE templateFile);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD done, LPVOID overlapped);
// Writes all of the bytes with one call of the system where it can; FALSE when not all of them
// could be written (*done says how many were).
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD done, LPVOID overlapped);
DWORD SetFilePointer(HANDLE file, LONG distance, LPLONG distanceHigh, DWORD method);
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh);
// Cuts the file (or lengthens it) at the file pointer.
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);

// The name the user logged in with.
BOOL GetUserNameW(LPWSTR buffer, LPDWORD size);
void GetLocalTime(LPSYSTEMTIME time);
