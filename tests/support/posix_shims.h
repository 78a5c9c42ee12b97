// The few POSIX calls the tests use to make private folders and set variables, for the Windows
// build (MinGW has neither setenv nor mkdtemp); elsewhere the system's own.
#pragma once

#include <cstdlib>

#if defined(_WIN32)
#include <cstring>
#include <filesystem>
#include <random>

inline int setenv(const char* name, const char* value, int) {
    return _putenv_s(name, value);
}

inline int unsetenv(const char* name) {
    return _putenv_s(name, "");
}

// The pattern's trailing XXXXXX replaced in place, and the folder made; nullptr when it cannot be.
inline char* mkdtemp(char* pattern) {
    const size_t length = std::strlen(pattern);
    if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) return nullptr;
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t i = length - 6; i < length; ++i) pattern[i] = letters[random() % (sizeof letters - 1)];
        std::error_code error;
        std::filesystem::create_directories(std::filesystem::path(pattern).parent_path(), error);
        if (std::filesystem::create_directory(pattern, error)) return pattern;
    }
    return nullptr;
}
#endif
