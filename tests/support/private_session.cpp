// Linked into every test program that starts the platform layer: the program runs in runtime,
// configuration and data folders of its own, made when it starts and removed when it ends. A game
// the user is playing (its running-copy socket, its saved game, its record of games) is then
// neither seen nor touched, and nothing a test leaves there outlives the program. (On Windows the
// registry and the application data folder hold those; the tests run there in a Wine prefix of
// their own.)
#if !defined(_WIN32)
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct PrivateSession {
    std::string folder;

    PrivateSession() {
        const char* temporary = std::getenv("TMPDIR");
        std::string pattern =
            std::string(temporary && *temporary == '/' ? temporary : "/tmp") + "/tavrin-test-session-XXXXXX";
        if (!mkdtemp(pattern.data())) return;  // the tests then fail on their own folders
        folder = pattern;
        for (const char* name : {"runtime", "config", "data"})
            std::filesystem::create_directory(folder + "/" + name);
        std::filesystem::permissions(folder + "/runtime", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        setenv("XDG_RUNTIME_DIR", (folder + "/runtime").c_str(), 1);
        setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    }

    ~PrivateSession() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
};

PrivateSession session;

}  // namespace
#endif
