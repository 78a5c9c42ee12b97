// Finding and raising a window of another process of the same user on the same display: each
// top-level window of an application class listens on a Unix socket named after its class and the
// display, in a folder only the user can enter (${XDG_RUNTIME_DIR}/tavrin-platform, else
// /tmp/tavrin-platform-<uid>). A copy on another display of the same user is not found: raised
// there, it would stay out of the user's sight while the new start ended. FindWindowW asks
// the socket for the window's title; SetForegroundWindow asks it to raise the window.
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "layer.h"

namespace hh {

namespace {
struct Server {
    HWND window;
    std::string path;
    int fd = -1;
    std::mutex titleMutex;
    std::string title;
    std::thread thread;
};
std::vector<std::unique_ptr<Server>> servers;
std::unordered_map<uintptr_t, std::string> remoteWindows;

std::string socketFolder() {
    std::string folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/')
        folder = std::string(runtime) + "/tavrin-platform";
    else
        folder = "/tmp/tavrin-platform-" + std::to_string(getuid());
    mkdir(folder.c_str(), 0700);
    struct stat st {};
    // Only a folder of our own that nobody else may enter.
    if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
        (st.st_mode & 077))
        return {};
    return folder;
}

std::string socketPath(const std::u16string& className) {
    std::string folder = socketFolder();
    if (folder.empty()) return {};
    uint64_t hash = 1469598103934665603ull;
    for (char16_t c : lowerAscii(className)) hash = (hash ^ uint64_t(c)) * 1099511628211ull;
    const std::string display = layer().backend ? layer().backend->displayName() : std::string();
    hash = (hash ^ 0x10000u) * 1099511628211ull;  // apart from any character of the class name
    for (unsigned char c : display) hash = (hash ^ uint64_t(c)) * 1099511628211ull;
    char name[40];
    std::snprintf(name, sizeof name, "/%016llx.sock", static_cast<unsigned long long>(hash));
    std::string path = folder + name;
    return path.size() < sizeof(sockaddr_un{}.sun_path) ? path : std::string();
}

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// Sends one request byte and reads the answer line; false when nobody listens.
bool ask(const std::string& path, char request, std::string& answer) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address = addressOf(path);
    timeval timeout{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
              write(fd, &request, 1) == 1;
    answer.clear();
    char c;
    while (ok && read(fd, &c, 1) == 1 && c != '\n') answer += c;
    close(fd);
    return ok;
}

void serve(Server* s) {
    for (;;) {
        int client = accept4(s->fd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            return;  // the socket was shut down
        }
        pollfd p{client, POLLIN, 0};
        char request = 0;
        if (poll(&p, 1, 1000) == 1 && read(client, &request, 1) == 1) {
            std::string reply;
            if (request == 'F') {
                std::lock_guard lock(s->titleMutex);
                reply = s->title + "\n";
            } else if (request == 'R') {
                layer().raiseTarget.store(s->window);
                layer().raiseRequested.store(true);
                MSG wake{};  // an empty posted message wakes the loop, which then raises the window
                postInternal(wake);
                reply = "K\n";
            }
            if (!reply.empty() && write(client, reply.data(), reply.size()) < 0) {
                // the asking process went away; nothing to do
            }
        }
        close(client);
    }
}
}  // namespace

void instanceWindowCreated(Window* w) {
    if (!layer().instanceServer) return;
    std::string path = socketPath(w->cls->name);
    if (path.empty()) return;
    std::string answer;
    if (ask(path, 'F', answer)) return;  // another process already answers for this class
    unlink(path.c_str());                // left behind by a process that ended
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    sockaddr_un address = addressOf(path);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 8) != 0) {
        close(fd);
        return;
    }
    auto s = std::make_unique<Server>();
    s->window = w->handle;
    s->path = path;
    s->fd = fd;
    s->title = toUtf8(w->text);
    s->thread = std::thread(serve, s.get());
    servers.push_back(std::move(s));
}

void instanceTitleChanged(Window* w) {
    for (auto& s : servers)
        if (s->window == w->handle) {
            std::lock_guard lock(s->titleMutex);
            s->title = toUtf8(w->text);
        }
}

void instanceWindowDestroyed(Window* w) {
    for (auto it = servers.begin(); it != servers.end();) {
        if ((*it)->window != w->handle) {
            ++it;
            continue;
        }
        Server& s = **it;
        shutdown(s.fd, SHUT_RDWR);
        s.thread.join();
        close(s.fd);
        unlink(s.path.c_str());
        it = servers.erase(it);
    }
}

void shutdownInstanceServers() {
    while (!servers.empty()) {
        Window fake;
        fake.handle = servers.back()->window;
        instanceWindowDestroyed(&fake);
    }
}

HWND findRemoteWindow(const std::u16string& className, LPCWSTR title) {
    std::string path = socketPath(className);
    std::string answer;
    if (path.empty() || !ask(path, 'F', answer)) return nullptr;
    if (title && fromUtf8(answer) != title) return nullptr;
    uintptr_t token = newToken();
    remoteWindows[token] = path;
    return toHandle<HWND>(token);
}

bool raiseRemoteWindow(HWND handle) {
    auto it = remoteWindows.find(tokenOf(handle));
    std::string answer;
    return it != remoteWindows.end() && ask(it->second, 'R', answer) && answer == "K";
}

}  // namespace hh
