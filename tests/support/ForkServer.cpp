#include "support/ForkServer.h"

#include "support/ProcessWire.h"

#include <cerrno>
#include <dlfcn.h>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

int g_childEnded[2] = {-1, -1};

void onChild(int)
{
    const int saved = errno;
    const char b = 1;
    [[maybe_unused]] const ssize_t n = write(g_childEnded[1], &b, 1);
    errno = saved;
}

struct Request {
    int streams[3] = {-1, -1, -1};
    std::string text;  // cwd, arguments, environment: see support/launcher.cxx
};

// The launcher's first byte carries its standard streams, then the length
// and the text of the request.
bool receiveRequest(int fd, Request& r)
{
    char first = 0;
    iovec iov{&first, 1};
    char control[CMSG_SPACE(3 * sizeof(int))] = {};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
    ssize_t n = 0;
    while ((n = recvmsg(fd, &msg, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
    }
    const cmsghdr* c = n == 1 ? CMSG_FIRSTHDR(&msg) : nullptr;
    if (!c || c->cmsg_type != SCM_RIGHTS || c->cmsg_len != CMSG_LEN(3 * sizeof(int)))
        return false;
    std::memcpy(r.streams, CMSG_DATA(c), sizeof r.streams);
    uint32_t size = 0;
    if (!receiveAll(fd, reinterpret_cast<char*>(&size), sizeof size) || size > (64u << 20))
        return false;
    r.text.resize(size);
    return receiveAll(fd, r.text.data(), size);
}

// The strings of a list ended by an empty one, from pos on.
std::vector<char*> takeList(std::string& text, size_t& pos)
{
    std::vector<char*> out;
    while (pos < text.size() && text[pos] != '\0') {
        out.push_back(text.data() + pos);
        pos += std::strlen(text.data() + pos) + 1;
    }
    ++pos;
    return out;
}

// In the forked test: the launcher's streams, folder, environment and
// arguments in place of the copy's own.
void becomeTest(Request& r, int& argc, char**& argv)
{
    for (int i = 0; i < 3; ++i) {
        dup2(r.streams[i], i);
        close(r.streams[i]);
    }
    // Kept for the life of the process, as the original ones are.
    std::string& text = *new std::string(std::move(r.text));
    const std::string cwd = text.c_str();
    size_t pos = cwd.size() + 1;
    auto& args = *new std::vector<char*>(takeList(text, pos));
    auto& env = *new std::vector<char*>(takeList(text, pos));
    if (chdir(cwd.c_str()) != 0 || args.empty())
        _exit(126);
    static std::string forked = "KV_TEST_FORKED=1";
    env.push_back(forked.data());
    env.push_back(nullptr);
    args.push_back(nullptr);
    environ = env.data();
    argv = args.data();
    argc = static_cast<int>(args.size()) - 1;
}

}  // namespace

void serveForks(int& argc, char**& argv, void (*prepare)())
{
    const char* socketName = std::getenv("KV_TEST_FORK_SERVER");
    if (!socketName)
        return;
    const std::string path = socketName;
    const char* folderName = std::getenv("KV_TEST_TEMPLATE_DIR");
    const std::string folder = folderName ? folderName : "";
    // One copy serves: it holds the lock as long as it runs.
    const int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock < 0 || flock(lock, LOCK_EX | LOCK_NB) != 0)
        _exit(0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.size() >= sizeof addr.sun_path)
        _exit(1);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    unlink(path.c_str());
    const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        listen(listener, 128) != 0 || pipe2(g_childEnded, O_CLOEXEC | O_NONBLOCK) != 0)
        _exit(1);
    struct sigaction sa {};
    sa.sa_handler = onChild;
    sa.sa_flags = SA_RESTART | SA_NOCLDSTOP;
    sigaction(SIGCHLD, &sa, nullptr);

    // The font configuration and the fonts' caches, which every test that
    // shows or measures text read for itself (6 ms of a 67 ms window test),
    // loaded once; Qt's font database finds them loaded. Fontconfig starts
    // no thread and keeps no file open.
    if (auto init = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "FcInit")))
        init();
    if (prepare)
        prepare();
    struct Running {
        pid_t pid;
        int connection;
    };
    std::vector<Running> running;
    using Clock = std::chrono::steady_clock;
    Clock::time_point lastWork = Clock::now();
    for (;;) {
        struct stat st {};
        if (stat(folder.c_str(), &st) != 0 || (running.empty() && Clock::now() - lastWork > std::chrono::seconds(60)))
            break;
        std::vector<pollfd> fds{{listener, POLLIN, 0}, {g_childEnded[0], POLLIN, 0}};
        for (const Running& r : running)
            fds.push_back({r.connection, POLLIN, 0});
        if (poll(fds.data(), fds.size(), 1000) < 0 && errno != EINTR)
            break;
        char drain[64];
        while (read(g_childEnded[0], drain, sizeof drain) > 0) {
        }
        int status = 0;
        pid_t ended = 0;
        while ((ended = waitpid(-1, &status, WNOHANG)) > 0) {
            for (auto it = running.begin(); it != running.end(); ++it) {
                if (it->pid != ended)
                    continue;
                const int32_t s = status;
                send(it->connection, &s, sizeof s, MSG_NOSIGNAL);
                close(it->connection);
                running.erase(it);
                lastWork = Clock::now();
                break;
            }
        }
        // A launcher that went (ctest's time-out kills it) takes its test along.
        for (size_t i = 2; i < fds.size(); ++i)
            if (fds[i].revents != 0)
                for (const Running& r : running)
                    if (r.connection == fds[i].fd)
                        kill(r.pid, SIGKILL);
        if (!(fds[0].revents & POLLIN))
            continue;
        const int connection = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        timeval patience{10, 0};
        setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
        Request request;
        if (!receiveRequest(connection, request)) {
            for (int fd : request.streams)
                if (fd >= 0)
                    close(fd);
            close(connection);
            continue;
        }
        const pid_t pid = fork();
        if (pid == 0) {
            sa.sa_handler = SIG_DFL;
            sigaction(SIGCHLD, &sa, nullptr);
            close(listener);
            close(lock);
            close(g_childEnded[0]);
            close(g_childEnded[1]);
            close(connection);
            for (const Running& r : running)
                close(r.connection);
            becomeTest(request, argc, argv);
            return;
        }
        for (int fd : request.streams)
            close(fd);
        const char forked = 'F';
        if (pid < 0 || send(connection, &forked, 1, MSG_NOSIGNAL) != 1) {
            if (pid > 0)
                kill(pid, SIGKILL);
            close(connection);
            continue;
        }
        running.push_back({pid, connection});
        lastWork = Clock::now();
    }
    unlink(path.c_str());
    _exit(0);
}
