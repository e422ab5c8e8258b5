// Starts one test of a test program, as ctest asks: kvtestlaunch PROGRAM ARGS...
// Loading the program's libraries (Qt's above all) cost most of a short
// test's own processor time, so during a test run (KV_TEST_TEMPLATE_DIR set)
// a copy of the program that has loaded them once forks each test
// (support/ForkServer.cpp): this hands it the arguments, the environment,
// the working folder and the standard streams, and ends as the test ended.
// Whenever that cannot be done, the program runs as before, by exec.
// Plain C library calls only: the launcher starts in a millisecond.
#include "ProcessWire.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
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

[[noreturn]] void runDirectly(char** argv)
{
    execv(argv[0], argv);
    std::fprintf(stderr, "kvtestlaunch: cannot start %s: %s\n", argv[0], std::strerror(errno));
    std::_Exit(127);
}

// The socket of the forking copy of this very build of the program: a
// program built anew meanwhile gets a copy of its own.
std::string socketPath(const char* folder, const char* program)
{
    struct stat st {};
    if (stat(program, &st) != 0)
        return {};
    const char* base = std::strrchr(program, '/');
    base = base ? base + 1 : program;
    char name[128];
    std::snprintf(name, sizeof name, "/fork.%s.%llx.%llx", base, static_cast<unsigned long long>(st.st_ino),
                  static_cast<unsigned long long>(st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec));
    return std::string(folder) + name;
}

// Starts the forking copy unless one runs (it holds the lock while it
// serves).
void startServer(const std::string& path, char* program)
{
    const std::string lock = path + ".lock";
    const int fd = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0;
    close(fd);
    if (free)
        spawnInOwnSession(program, "KV_TEST_FORK_SERVER=" + path);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kvtestlaunch PROGRAM [ARGS...]\n");
        return 2;
    }
    char** program = argv + 1;
    const char* folder = std::getenv("KV_TEST_TEMPLATE_DIR");
    if (!folder || !*folder || std::getenv("KV_TEST_NO_FORK"))
        runDirectly(program);
    const std::string path = socketPath(folder, program[0]);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof addr.sun_path)
        runDirectly(program);
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int sock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0)
        runDirectly(program);
    if (connect(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // None serves yet: this test runs as before, and the later ones fork.
        startServer(path, program[0]);
        runDirectly(program);
    }
    // The request: its length, then the working folder, the arguments and
    // the environment, each list ended by an empty string; the standard
    // streams go along with the first byte.
    std::string request;
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        runDirectly(program);
    request.append(cwd).push_back('\0');
    for (char** a = program; *a; ++a)
        request.append(*a).push_back('\0');
    request.push_back('\0');
    for (char** e = environ; *e; ++e)
        request.append(*e).push_back('\0');
    request.push_back('\0');
    const uint32_t size = static_cast<uint32_t>(request.size());
    char fds[CMSG_SPACE(3 * sizeof(int))] = {};
    char first = 'R';
    iovec iov{&first, 1};
    msghdr msg{};
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = fds;
    msg.msg_controllen = sizeof fds;
    cmsghdr* c = CMSG_FIRSTHDR(&msg);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(3 * sizeof(int));
    const int streams[3] = {0, 1, 2};
    std::memcpy(CMSG_DATA(c), streams, sizeof streams);
    if (sendmsg(sock, &msg, MSG_NOSIGNAL) != 1 || !sendAll(sock, reinterpret_cast<const char*>(&size), sizeof size) ||
        !sendAll(sock, request.data(), request.size()))
        runDirectly(program);
    // The answers: a byte once the test is forked (a copy that ends before
    // it has not started the test, which then runs directly), then the
    // test's wait status once it has ended. The test ends with this
    // process: the copy kills it when the connection goes.
    char forked = 0;
    if (!receiveAll(sock, &forked, 1))
        runDirectly(program);
    int32_t status = 0;
    if (!receiveAll(sock, reinterpret_cast<char*>(&status), sizeof status)) {
        std::fprintf(stderr, "kvtestlaunch: the forking copy of %s ended before the test\n", program[0]);
        return 125;
    }
    if (WIFSIGNALED(status)) {
        std::signal(WTERMSIG(status), SIG_DFL);
        raise(WTERMSIG(status));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 125;
}
