// Threads: creation, waiting, exit codes, posts from other threads arriving in order, a modal
// loop waiting for a worker's post, and registry values replaced while another thread reads.
#include <gtest/gtest.h>
#include <handheld.h>
#include <handheld_test.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

namespace ht = handheld::test;

// Runs worker threads against a window owned by the test thread and checks what arrives there.
// Workers only post; collectProc records the messages when the test thread dispatches them, so
// this list needs no lock. The shared variables are at file scope because thread functions and the
// window procedure cannot reach the fixture. A test sets them before it creates the thread that
// reads them. The registry test uses no messages and sets one writer against one reader.
std::vector<std::pair<UINT, WPARAM>> received;
bool answerOnPost = false;

LRESULT CALLBACK collectProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    // Only application messages are recorded, which keeps the window's own traffic out of the
    // counts.
    if (m >= WM_APP) received.push_back({m, wp});
    if (m == WM_APP + 3 && answerOnPost) ht::pressKey(VK_RETURN);  // the worker's news answers the box
    return DefWindowProcW(w, m, wp, lp);
}

class ThreadTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ht::start());
        // The list outlives a single test, so leftovers of the previous one are dropped here.
        received.clear();
        WNDCLASSW wc{};
        wc.lpfnWndProc = collectProc;
        wc.lpszClassName = u"Collect";
        RegisterClassW(&wc);
        window = CreateWindowExW(0, u"Collect", u"c", WS_VISIBLE, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                 CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override { ht::stop(); }
    HWND window = nullptr;
};

HWND target = nullptr;
constexpr int PostsPerThread = 2000;

// The parameter is a small number carried in the pointer, not an address: 1 makes the thread post
// WM_APP + 1. The WPARAM counts the posts so that order can be checked, and 7 is an exit code
// easily told from a default 0.
DWORD WINAPI poster(LPVOID parameter) {
    UINT message = WM_APP + UINT(reinterpret_cast<UINT_PTR>(parameter));
    for (int i = 0; i < PostsPerThread; ++i) PostMessageW(target, message, WPARAM(i), 0);
    return 7;
}

TEST_F(ThreadTest, PostsFromOtherThreadsAllArriveInTheOrderEachThreadSentThem) {
    target = window;
    HANDLE a = CreateThread(nullptr, 0, poster, reinterpret_cast<LPVOID>(1), 0, nullptr);
    HANDLE b = CreateThread(nullptr, 0, poster, reinterpret_cast<LPVOID>(2), 0, nullptr);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The test thread posts as source 0 while the workers are running, so three senders compete
    // for the queue.
    for (int i = 0; i < 100; ++i) PostMessageW(window, WM_APP, WPARAM(i), 0);
    EXPECT_EQ(WaitForSingleObject(a, INFINITE), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(b, INFINITE), WAIT_OBJECT_0);
    // Dispatching starts only after both workers have ended, so all 100 + 2 * 2000 = 4100 posts
    // are already queued.
    ht::runUntilIdle();
    // Holds the number expected next from each source. Sources may interleave freely: after 0 and
    // 1 from source 1 its next must be 2, whatever source 2 sent in between.
    WPARAM next[3] = {0, 0, 0};
    for (auto [message, sequence] : received) {
        int source = int(message - WM_APP);
        ASSERT_EQ(sequence, next[source]) << "from source " << source;
        ++next[source];
    }
    EXPECT_EQ(next[0], 100u);
    EXPECT_EQ(next[1], WPARAM(PostsPerThread));
    EXPECT_EQ(next[2], WPARAM(PostsPerThread));
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(a, &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(CloseHandle(a));
    EXPECT_TRUE(CloseHandle(b));
    // A closed handle must be refused, both by a second close and by a wait.
    EXPECT_FALSE(CloseHandle(a));
    EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_FAILED);
}

std::atomic<bool> release{false};
DWORD WINAPI waiter(LPVOID) {
    while (!release.load()) Sleep(1);
    PostMessageW(target, WM_APP + 3, 0, 0);
    return 0;
}

TEST_F(ThreadTest, WaitTimesOutWhileTheThreadRunsAndAnIdleModalLoopWaitsForItsPost) {
    target = window;
    // Reset before the thread starts; a true left from earlier would let the worker finish before
    // the 20 ms wait times out.
    release = false;
    HANDLE t = CreateThread(nullptr, 0, waiter, nullptr, 0, nullptr);
    EXPECT_EQ(WaitForSingleObject(t, 20), DWORD(WAIT_TIMEOUT));
    DWORD code = 0;
    GetExitCodeThread(t, &code);
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    // The box's loop goes idle with the worker alive: it waits for the worker's post, dispatches it
    // to the owner (whose procedure then answers the box) and ends.
    answerOnPost = true;
    // Registered before the box opens, because MessageBoxW returns only once it is answered. The
    // worker has to be released from inside the box's own loop.
    ht::atIdle([] { release = true; });
    int answer = MessageBoxW(window, u"thinking", u"test", MB_OK);
    answerOnPost = false;
    EXPECT_EQ(answer, IDOK);
    EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
    ht::runUntilIdle();
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.back().first, UINT(WM_APP + 3));
    CloseHandle(t);
    EXPECT_EQ(ht::starvedModalLoops(), 0);
}

TEST_F(ThreadTest, CreateSuspendedIsRefused) {
    EXPECT_EQ(CreateThread(nullptr, 0, poster, nullptr, CREATE_SUSPENDED, nullptr), nullptr);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}

std::atomic<bool> stopWriting{false};
// Alternates two values that are each one repeated byte, so a torn read shows as two different
// bytes. The first write is 0xBB, unlike the 0xAA stored beforehand. It opens a key handle of its
// own and stops after at most 400 writes.
DWORD WINAPI writer(LPVOID) {
    HKEY key;
    RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Race", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    std::vector<BYTE> a(468, 0xAA), b(468, 0xBB);
    for (int i = 0; !stopWriting.load() && i < 400; ++i)
        RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, (i % 2 ? a : b).data(), 468);
    RegCloseKey(key);
    return 0;
}

TEST_F(ThreadTest, AReaderSeesEitherTheOldOrTheNewValueNeverAMixture) {
    auto root = std::filesystem::path(::testing::TempDir()) / ("race-" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    // The process id in the folder name keeps test runs going on side by side apart. This has to
    // precede the first registry call of the test.
    setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\Race", 0, nullptr, 0, 0, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    std::vector<BYTE> first(468, 0xAA);
    // A value must exist before the reader starts, since the test demands that all 400 reads
    // succeed.
    RegSetValueExW(key, u"LastPosition", 0, REG_BINARY, first.data(), 468);
    stopWriting = false;
    HANDLE t = CreateThread(nullptr, 0, writer, nullptr, 0, nullptr);
    int mixed = 0, reads = 0;
    for (int i = 0; i < 400; ++i) {
        BYTE data[468];
        // Set anew on each pass, because the query overwrites it with the stored length.
        DWORD size = 468;
        // A failed read is not counted here, but it leaves reads below 400 and so fails the test
        // at the end.
        if (RegQueryValueExW(key, u"LastPosition", nullptr, nullptr, data, &size) != ERROR_SUCCESS) continue;
        ++reads;
        bool same = size == 468 && std::all_of(data, data + 468, [&](BYTE v) { return v == data[0]; });
        mixed += !same;
    }
    stopWriting = true;
    // The writer must have ended before the folder is removed, or it could still write there.
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
    RegCloseKey(key);
    std::filesystem::remove_all(root);
    EXPECT_EQ(reads, 400);
    EXPECT_EQ(mixed, 0);
}

}  // namespace
