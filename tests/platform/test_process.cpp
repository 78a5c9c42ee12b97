// Whole programs: a second start finds and raises the first, a missing display is reported,
// and the SDL window under Xvfb answers keys and shows the frame buffer, scaled.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Runs the demo as real processes and judges them by exit code and by the text and images they
// leave in a folder of the test's own. PROCESS_TESTS_INSTANCE selects at compile time between the
// headless tests, which use start and finish, and the test under a virtual X server, which runs a
// script. Reading a file that does not exist yet gives an empty string, so output can be polled
// while a program is still starting.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Tests the condition every 20 milliseconds and once more after the last wait, so a change during
// that wait still counts. Only the tests of the instance build call it.
[[maybe_unused]] bool waitFor(const std::function<bool()>& condition, int milliseconds) {
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

class ProcessTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        // Removing the folder first clears what an earlier process with the same id left.
        folder = fs::path(::testing::TempDir()) / ("platform-process-" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "runtime");
        // A runtime directory is meant to be open to its owner alone, and replacing the
        // permissions gives that whatever the umask is.
        fs::permissions(folder / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Starts the demo with its output in files; returns the process id.
    pid_t start(const std::string& arguments, const std::string& name, bool display = false) {
        pid_t pid = fork();
        if (pid == 0) {
            // A private runtime directory keeps the demo apart from any copy running in the user's
            // own session.
            setenv("XDG_RUNTIME_DIR", (folder / "runtime").c_str(), 1);
            // Without this the child would inherit the desktop's display, and the test for a
            // missing one would open a window.
            if (!display) {
                unsetenv("DISPLAY");
                unsetenv("WAYLAND_DISPLAY");
                unsetenv("SDL_VIDEODRIVER");
            }
            // Because of exec the demo takes the place of the shell, so the returned process id
            // and the exit code are the demo's own.
            std::string command = std::string("exec ") + DEMO_PROGRAM + " " + arguments + " >" +
                                  (folder / (name + ".out")).string() + " 2>" +
                                  (folder / (name + ".err")).string();
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            // Reached only if execl fails. _exit skips the exit handlers and buffered output that
            // the child copied from the test program.
            _exit(127);
        }
        return pid;
    }
    int finish(pid_t pid) {
        int status = 0;
        waitpid(pid, &status, 0);
        // A program ended by a signal gives -1, which matches no exit code a test expects.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path folder;
};

#ifdef PROCESS_TESTS_INSTANCE
TEST_F(ProcessTest, SecondStartFindsTheFirstRaisesItAndEnds) {
    pid_t first = start("--headless quit-after=4000", "first");
    // The second copy may start only when the first is up, or there would be nothing for it to
    // find.
    ASSERT_TRUE(waitFor(
        [&] { return readFile(folder / "first.out").find("demo: running") != std::string::npos; }, 5000));
    EXPECT_EQ(finish(start("--headless quit-after=100", "second")), 0);
    EXPECT_EQ(readFile(folder / "second.out"), "") << "the second copy made no window";
    EXPECT_TRUE(
        waitFor([&] { return readFile(folder / "first.err").find("raised") != std::string::npos; }, 3000));
    EXPECT_EQ(finish(first), 0);
    // Once the first has ended, a new start runs on its own.
    EXPECT_EQ(finish(start("--headless quit-after=50", "third")), 0);
    EXPECT_NE(readFile(folder / "third.out").find("demo: running"), std::string::npos);
}

TEST_F(ProcessTest, MissingDisplayIsReportedAndEndsWithCodeOne) {
    EXPECT_EQ(finish(start("", "nodisplay")), 1);
    EXPECT_NE(readFile(folder / "nodisplay.err").find("no display"), std::string::npos)
        << readFile(folder / "nodisplay.err");
}

#else
bool onPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

TEST_F(ProcessTest, SdlWindowUnderXvfbAnswersKeysAndShowsTheScaledFrame) {
    for (const char* tool : {"xvfb-run", "xdotool", "import", "xauth"})
        if (!onPath(tool))
            GTEST_SKIP() << tool << " is not installed (packages xvfb, xauth, xdotool, imagemagick)";
    // The X11 and OpenGL libraries keep a few allocations to the end of the process; leak checking
    // of the window system is not ours to do (the headless runs check the layer's own memory).
    const char* asan = std::getenv("ASAN_OPTIONS");
    // Joins the option to any already set, for example "a=1" becomes "a=1:detect_leaks=0". It
    // stands last so that it wins over an earlier setting of the same option.
    std::string sanitizer = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
    // An inherited SDL driver is removed so that SDL picks the X server started here. The virtual
    // screen of 640 by 800 has room for the 480 by 640 window.
    std::string command = "env -u SDL_VIDEODRIVER ASAN_OPTIONS=" + sanitizer +
                          " XDG_RUNTIME_DIR=" + (folder / "runtime").string() +
                          " xvfb-run -a -s '-screen 0 640x800x24' " + XVFB_SCRIPT + " " + DEMO_PROGRAM + " " +
                          folder.string() + " >" + (folder / "xvfb.log").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0)
        << readFile(folder / "xvfb.log") << readFile(folder / "demo.err");
    int fw, fh, fn, sw, sh, sn;
    // The last argument asks for three channels, so a pixel takes 3 bytes whatever the file holds.
    unsigned char* frame = stbi_load((folder / "frame.png").c_str(), &fw, &fh, &fn, 3);
    unsigned char* shot = stbi_load((folder / "shot.png").c_str(), &sw, &sh, &sn, 3);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(fw, 240);
    EXPECT_EQ(fh, 320);
    // These stop the test on a wrong size, because the loop below derives its indexes into the
    // frame from them.
    ASSERT_EQ(sw, 480);
    ASSERT_EQ(sh, 640);
    int differing = 0;
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x)
            differing += std::memcmp(shot + 3 * (y * sw + x), frame + 3 * ((y / 2) * fw + x / 2), 3) != 0;
    // Each frame pixel covers a 2 by 2 block: screenshot pixel (479, 639) is compared with frame
    // pixel (239, 319).
    EXPECT_EQ(differing, 0) << "the window shows the frame buffer doubled";
    // Right, Right, Down moved the cursor frame to column 2, row 1.
    const unsigned char* cursor = frame + 3 * ((26 + 40 + 16 + 1) * fw + 10 + 32 + 1);
    // Squares are 16 pixels wide and the first begins at (10, 66). Column 2, row 1 begins at (42,
    // 82), and one pixel further in is (43, 83).
    EXPECT_EQ(cursor[0], 250);
    EXPECT_EQ(cursor[1], 0);
    const unsigned char* home = frame + 3 * ((26 + 40 + 1) * fw + 10 + 1);
    EXPECT_EQ(home[0], 255) << "the frame left its first square";
    stbi_image_free(frame);
    stbi_image_free(shot);
}
#endif

}  // namespace
