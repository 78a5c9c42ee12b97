// The file operations of the layer: opening refuses what is not a regular file of its own
// name, writes and reads go where the file pointer says, a file can be cut back, the data
// folder follows the XDG rules, and the user's name follows the size protocol.
#include <gtest/gtest.h>
#include <handheld.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each byte becomes one UTF-16 unit, which is correct for ASCII text only.
std::u16string wide(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

// Reads in binary mode so that bytes are compared unchanged. A file that cannot be opened gives an
// empty string, just as an empty file does.
std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test a new temporary folder and removes it with everything in it afterwards, so no
// test sees another's files.
class Files : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/tavrin-files-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }
    // The default creation mode opens an existing file or makes a new one. The path is absolute
    // because the layer refuses relative ones.
    HANDLE open(const std::string& name, DWORD creation = OPEN_ALWAYS) {
        return CreateFileW(wide(folder + "/" + name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                           creation, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    std::string folder;
};

TEST_F(Files, WritesReadsSeeksAndCutsBack) {
    HANDLE file = open("a.txt");
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    ASSERT_TRUE(WriteFile(file, "hello world", 11, &done, nullptr));
    EXPECT_EQ(done, 11u);
    // Starts at a non-zero value to show that the call really writes the high half of the size.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(file, &high), 11u);
    EXPECT_EQ(high, 0u);
    // Five back from the end of 11 bytes is offset 6, where "world" begins. The read then asks for
    // 8 bytes and gets the 5 that remain.
    EXPECT_EQ(SetFilePointer(file, -5, nullptr, FILE_END), 6u);
    char buffer[8] = {};
    ASSERT_TRUE(ReadFile(file, buffer, sizeof buffer, &done, nullptr));
    EXPECT_EQ(std::string(buffer, done), "world");
    // SetEndOfFile cuts at the file pointer, which the read left at 11, so it must first be moved
    // to 5 to keep "hello".
    EXPECT_EQ(SetFilePointer(file, 5, nullptr, FILE_BEGIN), 5u);
    ASSERT_TRUE(SetEndOfFile(file));
    EXPECT_TRUE(FlushFileBuffers(file));
    EXPECT_EQ(SetFilePointer(file, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(CloseHandle(file));
    EXPECT_EQ(contents(folder + "/a.txt"), "hello");
    // A closed handle is refused everywhere.
    EXPECT_FALSE(WriteFile(file, "x", 1, &done, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(file));
    // Backslashes separate names as slashes do; a new file is the owner's only.
    file = CreateFileW(wide(folder + "\\b.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    EXPECT_EQ(fs::status(folder + "/b.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    // CREATE_NEW insists on making the file, so it fails on the one just created, where
    // OPEN_ALWAYS would have opened it.
    EXPECT_EQ(open("b.txt", CREATE_NEW), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
}

TEST_F(Files, OnlyRegularFilesOfTheirOwnNameOpen) {
    fs::create_directory(folder + "/dir");
    std::ofstream(folder + "/target") << "kept";
    fs::create_symlink(folder + "/target", folder + "/link");
    // The link is refused although its target is a regular file, and "missing/x" fails because
    // opening creates a file but not its parent folder.
    for (const char* name : {"dir", "link", "missing/x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(open(name), INVALID_HANDLE_VALUE);
    }
    EXPECT_EQ(open("none", OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(CreateFileW(u"relative.txt", GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_BAD_PATHNAME));
    EXPECT_EQ(contents(folder + "/target"), "kept");
    // A failed OPEN_EXISTING must not leave a new file behind.
    EXPECT_FALSE(fs::exists(folder + "/none"));
}

TEST_F(Files, TheDataFolderFollowsXdgDataHomeThenHome) {
    const char* oldData = std::getenv("XDG_DATA_HOME");
    const char* oldHome = std::getenv("HOME");
    // Copied into strings at once, because the pointers from getenv may no longer be valid after
    // setenv changes the environment.
    const std::string savedData = oldData ? oldData : "", savedHome = oldHome ? oldHome : "";
    WCHAR path[MAX_PATH];
    struct Case {
        std::string data;  // empty: unset
        std::string expected;
    };
    const Case cases[] = {
        {folder + "/data/", folder + "/data"},
        {"relative/data", folder + "/home/.local/share"},  // not absolute: ignored
        {"", folder + "/home/.local/share"},
    };
    // This folder does not exist yet, so the directory check in the loop also proves that the call
    // creates the whole path, parents included.
    setenv("HOME", (folder + "/home").c_str(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data.empty() ? "unset" : c.data);
        if (!c.data.empty()) {
            setenv("XDG_DATA_HOME", c.data.c_str(), 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        ASSERT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_APPDATA, TRUE));
        EXPECT_EQ(std::u16string(path), wide(c.expected));
        EXPECT_TRUE(fs::is_directory(c.expected));
        // The folder was made by the call above, so creating it again has to fail with the error
        // for an existing name.
        EXPECT_FALSE(CreateDirectoryW(path, nullptr));
        EXPECT_EQ(GetLastError(), DWORD(ERROR_ALREADY_EXISTS));
    }
    EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x0005, TRUE));  // no other folder is known
    // The environment belongs to the whole process, so the old values are put back for later
    // tests. An empty saved value is restored as unset.
    savedData.empty() ? unsetenv("XDG_DATA_HOME") : setenv("XDG_DATA_HOME", savedData.c_str(), 1);
    savedHome.empty() ? unsetenv("HOME") : setenv("HOME", savedHome.c_str(), 1);
}

TEST(UserName, FollowsTheSizeProtocol) {
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    const std::string name = pw->pw_name;
    // The size counts characters including the terminator. One leaves no room for a name, so the
    // call fails and stores the size needed: a name of 5 letters gives 6.
    DWORD size = 1;
    WCHAR small[1];
    EXPECT_FALSE(GetUserNameW(small, &size));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(size, name.size() + 1);
    WCHAR buffer[256];
    size = 256;
    ASSERT_TRUE(GetUserNameW(buffer, &size));
    EXPECT_EQ(std::u16string(buffer), wide(name));
    SYSTEMTIME now{};
    GetLocalTime(&now);
    EXPECT_GE(now.wYear, 2024);
    EXPECT_TRUE(now.wMonth >= 1 && now.wMonth <= 12 && now.wDay >= 1 && now.wDay <= 31);
}

}  // namespace
