// The registry store: round trip, sizes, atomic replacement, permissions and hostile key paths.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "fixture.h"

namespace platform_test {
namespace {

class RegistryTest : public LayerTest {
  protected:
    void SetUp() override {
        LayerTest::SetUp();
        root = std::filesystem::path(::testing::TempDir()) / ("registry-" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        LayerTest::TearDown();
    }
    HKEY open() {
        HKEY key = nullptr;
        DWORD disposition = 0;
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Tavrin\\Chess\\1.0", 0,
                                  const_cast<LPWSTR>(u""), 0, 0, nullptr, &key, &disposition),
                  ERROR_SUCCESS);
        return key;
    }
    std::filesystem::path store() const { return root / "tavrin/registry/HKEY_CURRENT_USER"; }
    std::filesystem::path root;
};

TEST_F(RegistryTest, BinaryValueRoundTripsWithItsTypeAndSize) {
    BYTE data[468];
    for (int i = 0; i < 468; ++i) data[i] = BYTE(i * 7);
    HKEY key = open();
    ASSERT_EQ(RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, data, 468), ERROR_SUCCESS);
    RegCloseKey(key);
    key = open();
    BYTE back[468] = {};
    DWORD type = 0, size = 468;
    ASSERT_EQ(RegQueryValueExW(key, u"LastPosition", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(size, 468u);
    EXPECT_EQ(std::memcmp(data, back, 468), 0);
    DWORD needed = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"LastPosition", nullptr, nullptr, nullptr, &needed), ERROR_SUCCESS);
    EXPECT_EQ(needed, 468u);
    DWORD small = 467;
    EXPECT_EQ(RegQueryValueExW(key, u"LastPosition", nullptr, nullptr, back, &small), ERROR_MORE_DATA);
    EXPECT_EQ(small, 468u);
    DWORD missing = 468;
    EXPECT_EQ(RegQueryValueExW(key, u"Nothing", nullptr, nullptr, back, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ReplacingAValueLeavesNoTemporaryFileAndOnlyTheOwnerCanRead) {
    HKEY key = open();
    BYTE first[10] = {1}, second[3] = {2, 2, 2};
    ASSERT_EQ(RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, first, 10), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, second, 3), ERROR_SUCCESS);
    BYTE back[10];
    DWORD size = 10;
    ASSERT_EQ(RegQueryValueExW(key, u"LastPosition", nullptr, nullptr, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 3u);
    RegCloseKey(key);
    auto folder = store() / "Software/Tavrin/Chess/1.0";
    int files = 0;
    for (auto& entry : std::filesystem::directory_iterator(folder)) {
        ++files;
        struct stat st {};
        ASSERT_EQ(stat(entry.path().c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
    }
    EXPECT_EQ(files, 1);
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RegistryTest, KeyPathsThatTryToLeaveTheStoreAreRefused) {
    const char16_t* hostile[] = {u"..\\..\\escape",     u"Software\\..\\..\\..\\escape",
                                 u"Software\\\\double", u"\\leading",
                                 u"trailing\\",         u".",
                                 u"Software\\."};
    for (const char16_t* path : hostile) {
        HKEY key = reinterpret_cast<HKEY>(1);
        EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_BAD_PATHNAME);
        EXPECT_EQ(key, nullptr);
    }
    // A slash is only a character of a name: the folder stays inside the store.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"a/../../b", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    BYTE one = 1;
    EXPECT_EQ(RegSetValueExW(key, u"../../v", 0, REG_BINARY, &one, 1), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, u"..", 0, REG_BINARY, &one, 1), ERROR_BAD_PATHNAME);
    RegCloseKey(key);
    int inside = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        (void)entry;
        ++inside;
    }
    EXPECT_FALSE(std::filesystem::exists(root / "b"));
    EXPECT_FALSE(std::filesystem::exists(root.parent_path() / "b"));
    EXPECT_GT(inside, 0);
}

TEST_F(RegistryTest, SymbolicLinksInsideTheStoreAreNotFollowed) {
    HKEY key = open();
    RegCloseKey(key);
    auto outside = root / "outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, store() / "Software/link");
    EXPECT_NE(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\link\\x", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}

TEST_F(RegistryTest, AnUnreadableValueIsReportedNotReturned) {
    HKEY key = open();
    BYTE data[4] = {1, 2, 3, 4};
    ASSERT_EQ(RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, data, 4), ERROR_SUCCESS);
    auto file = store() / "Software/Tavrin/Chess/1.0/~LastPosition";
    ASSERT_TRUE(std::filesystem::exists(file));
    std::filesystem::resize_file(file, 3);  // shorter than its header
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"LastPosition", nullptr, nullptr, data, &size), ERROR_INVALID_DATA);
    RegCloseKey(key);
    EXPECT_EQ(RegSetValueExW(reinterpret_cast<HKEY>(0x12340), u"x", 0, REG_BINARY, data, 1),
              ERROR_INVALID_HANDLE);
}

}  // namespace
}  // namespace platform_test
