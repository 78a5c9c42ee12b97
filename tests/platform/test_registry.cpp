// The registry store: round trip, sizes, atomic replacement, permissions and hostile key paths.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "fixture.h"

namespace platform_test {
namespace {

// Writes and reads values through the registry calls, then looks at the files behind them or
// plants unusual ones in their place. The fixture points XDG_CONFIG_HOME at a folder of its own
// before a test touches the registry. open() creates the test key or opens it again, and store()
// gives the folder that holds the keys of HKEY_CURRENT_USER. A value is a file in its key's
// folder, named with a tilde before the value's name.
class RegistryTest : public LayerTest {
  protected:
    void SetUp() override {
        LayerTest::SetUp();
        // Named by process id, so test programs running side by side do not share a store.
        root = std::filesystem::path(::testing::TempDir()) / ("registry-" + std::to_string(getpid()));
        std::filesystem::remove_all(root);
        setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        LayerTest::TearDown();
    }
    HKEY open() {
        // Starts as null, so a failed call is reported here and does not hand the test a stray
        // handle.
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
    // Stepping by 7 goes through all 256 byte values within the 468 bytes, zero included, so any
    // treatment of the data as text would show. For example, index 37 gives 259, stored as 3.
    for (int i = 0; i < 468; ++i) data[i] = BYTE(i * 7);
    HKEY key = open();
    ASSERT_EQ(RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, data, 468), ERROR_SUCCESS);
    RegCloseKey(key);
    // Reads through a new handle, so the value has to come from the store and not from state kept
    // with the closed one.
    key = open();
    BYTE back[468] = {};
    DWORD type = 0, size = 468;
    ASSERT_EQ(RegQueryValueExW(key, u"LastPosition", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD(REG_BINARY));
    EXPECT_EQ(size, 468u);
    EXPECT_EQ(std::memcmp(data, back, 468), 0);
    DWORD needed = 0;
    // With no buffer the call reports only the size needed.
    EXPECT_EQ(RegQueryValueExW(key, u"LastPosition", nullptr, nullptr, nullptr, &needed), ERROR_SUCCESS);
    EXPECT_EQ(needed, 468u);
    // One byte too small: the call must fail and put the full size in the variable, so that a
    // caller can retry.
    DWORD small = 467;
    EXPECT_EQ(RegQueryValueExW(key, u"LastPosition", nullptr, nullptr, back, &small), ERROR_MORE_DATA);
    EXPECT_EQ(small, 468u);
    DWORD missing = 468;
    EXPECT_EQ(RegQueryValueExW(key, u"Nothing", nullptr, nullptr, back, &missing), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The handle ended with the first close, so using it again is an error.
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, ReplacingAValueLeavesNoTemporaryFileAndOnlyTheOwnerCanRead) {
    HKEY key = open();
    BYTE first[10] = {1}, second[3] = {2, 2, 2};
    ASSERT_EQ(RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, first, 10), ERROR_SUCCESS);
    // The new value is shorter than the old one, so a size of 3 shows that no tail of the first
    // ten bytes remains.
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
        // The mask drops the file type bits and leaves the permissions: read and write for the
        // owner, nothing for others.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << entry.path();
    }
    // One value must mean one file; a temporary file left over from either write would make it
    // more.
    EXPECT_EQ(files, 1);
    struct stat st {};
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(RegistryTest, KeyPathsThatTryToLeaveTheStoreAreRefused) {
    // Covers parent steps, empty parts (doubled, leading and trailing separators) and single dots.
    const char16_t* hostile[] = {u"..\\..\\escape",     u"Software\\..\\..\\..\\escape",
                                 u"Software\\\\double", u"\\leading",
                                 u"trailing\\",         u".",
                                 u"Software\\."};
    for (const char16_t* path : hostile) {
        // Begins as a non-null value, so the null check below proves that a refused call clears
        // the handle.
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
    // A value name that merely contains slashes and dots is accepted, but one that is just the
    // parent step is refused.
    EXPECT_EQ(RegSetValueExW(key, u"..", 0, REG_BINARY, &one, 1), ERROR_BAD_PATHNAME);
    RegCloseKey(key);
    int inside = 0;
    for (auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        (void)entry;
        ++inside;
    }
    EXPECT_FALSE(std::filesystem::exists(root / "b"));
    EXPECT_FALSE(std::filesystem::exists(root.parent_path() / "b"));
    // Shows that the accepted key really was written under the root, so the missing "b" entries
    // are not due to nothing having been stored.
    EXPECT_GT(inside, 0);
}

TEST_F(RegistryTest, SymbolicLinksInsideTheStoreAreNotFollowed) {
    // Opened only to create the Software folder, in which the link is then placed.
    HKEY key = open();
    RegCloseKey(key);
    auto outside = root / "outside";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, store() / "Software/link");
    EXPECT_NE(
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\link\\x", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    // The call has to fail before it creates anything: a folder "x" here would mean that the link
    // was followed.
    EXPECT_TRUE(std::filesystem::is_empty(outside));
}

TEST_F(RegistryTest, AnUnreadableValueIsReportedNotReturned) {
    HKEY key = open();
    BYTE data[4] = {1, 2, 3, 4};
    ASSERT_EQ(RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, data, 4), ERROR_SUCCESS);
    auto file = store() / "Software/Tavrin/Chess/1.0/~LastPosition";
    ASSERT_TRUE(std::filesystem::exists(file));
    // The header is 8 bytes long, so 3 bytes cannot even hold that.
    std::filesystem::resize_file(file, 3);  // shorter than its header
    DWORD size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"LastPosition", nullptr, nullptr, data, &size), ERROR_INVALID_DATA);
    RegCloseKey(key);
    // A handle that no registry call gave out is refused with an error.
    EXPECT_EQ(RegSetValueExW(reinterpret_cast<HKEY>(0x12340), u"x", 0, REG_BINARY, data, 1),
              ERROR_INVALID_HANDLE);
}

// Queries a value; a query still waiting after two seconds is released by opening the write
// end of a FIFO standing in for the value, and reported as blocked.
struct Query {
    LONG result;
    DWORD size;
    bool blocked;
};
Query queryReleasingAfterTwoSeconds(HKEY key, const std::filesystem::path& file, bool withData) {
    // Both flags are shared between the querying thread and the watchdog, hence atomic.
    std::atomic<bool> done{false}, blocked{false};
    std::thread watchdog([&] {
        // Short sleeps let the watchdog notice a finished query within about 10 milliseconds, so
        // quick queries do not cost two seconds each.
        for (int waited = 0; waited < 2000 && !done; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (done) return;
        blocked = true;
        // With a reader waiting, this open succeeds and releases it, and closing gives it end of
        // file. Without a reader, O_NONBLOCK makes the open fail at once, so the watchdog cannot
        // hang in its turn.
        int writer = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) close(writer);
    });
    BYTE data[468];
    DWORD size = sizeof data;
    LONG result = RegQueryValueExW(key, u"LastPosition", nullptr, nullptr, withData ? data : nullptr, &size);
    done = true;
    // The thread uses this function's locals, so it must have ended before they go and before
    // blocked is read.
    watchdog.join();
    return {result, size, blocked};
}

TEST_F(RegistryTest, AValueThatIsNotARegularFileOrFarTooLargeIsMissingAndNeverWaitedFor) {
    HKEY key = open();
    const auto file = store() / "Software/Tavrin/Chess/1.0/~LastPosition";
    struct Case {
        const char* what;
        bool (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"a FIFO", [](const std::filesystem::path& f) { return mkfifo(f.c_str(), 0600) == 0; }},
        {"a folder", [](const std::filesystem::path& f) { return std::filesystem::create_directory(f); }},
        {"a device (the null device)",
         [](const std::filesystem::path& f) { return mknod(f.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; }},
        {"a file of 8 GiB behind a sound header",
         [](const std::filesystem::path& f) {
             const char header[8] = {'T', 'R', 'V', '1', REG_BINARY, 0, 0, 0};
             std::ofstream(f, std::ios::binary).write(header, 8);
             // The data length of 8 GiB is 2 times 2 to the power 32. Cut to a 32-bit size it
             // would be 0 and pass for an empty value.
             std::filesystem::resize_file(f, (8ull << 30) + 8);  // sparse: no disk is used
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears whatever the previous case left, a folder as well as a file.
        std::filesystem::remove_all(file);
        if (!c.make(file)) {
            EXPECT_EQ(errno, EPERM) << "could not make it";
            continue;  // a device node needs a privilege the test may not have
        }
        // Asking only for the size must not wait on the file either.
        for (bool withData : {true, false}) {
            const Query q = queryReleasingAfterTwoSeconds(key, file, withData);
            EXPECT_FALSE(q.blocked) << "the read waited for the value";
            EXPECT_EQ(q.result, ERROR_FILE_NOT_FOUND);
        }
    }
    // A save replaces what stands in the value's place when it can (a FIFO, a device or a file),
    // so the store mends itself.
    std::filesystem::remove_all(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
    BYTE one[1] = {7};
    // The save must put a regular file where the FIFO stands, not write into it.
    ASSERT_EQ(RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, one, 1), ERROR_SUCCESS);
    // The watchdog is used here too: if the FIFO were still in place, a plain query could wait
    // forever.
    const Query q = queryReleasingAfterTwoSeconds(key, file, true);
    EXPECT_EQ(q.result, ERROR_SUCCESS);
    EXPECT_EQ(q.size, 1u);
    RegCloseKey(key);
}

}  // namespace
}  // namespace platform_test
