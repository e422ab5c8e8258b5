// Plain C library helpers shared by the test programs and the launcher
// (support/launcher.cxx), which loads nothing but the C library.
#pragma once

#include <cerrno>
#include <cstddef>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// Starts program (without arguments) in a session of its own, so that
// nothing waits for it, with mark ("NAME=value") added to this process's
// environment and its streams on /dev/null.
inline bool spawnInOwnSession(const char* program, const std::string& mark)
{
    std::string own = program;
    std::string added = mark;
    char* argv[] = {own.data(), nullptr};
    std::vector<char*> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    env.push_back(added.data());
    env.push_back(nullptr);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    for (int fd : {0, 1, 2})
        posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
    // Nothing else of this process's: a pipe it inherited would stay open
    // as long as the new process runs, and whoever reads it would wait.
    posix_spawn_file_actions_addclosefrom_np(&files, 3);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program, &files, &attr, argv, env.data());
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attr);
    return rc == 0;
}

// Repeats step (sending or receiving from the offset it is given) until size
// bytes went; false when the socket closed or failed first.
template <typename Step>
bool wholeTransfer(size_t size, Step step)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = step(done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

inline bool sendAll(int fd, const char* data, size_t size)
{
    return wholeTransfer(size, [&](size_t done) { return send(fd, data + done, size - done, MSG_NOSIGNAL); });
}

inline bool receiveAll(int fd, char* data, size_t size)
{
    return wholeTransfer(size, [&](size_t done) { return recv(fd, data + done, size - done, 0); });
}
