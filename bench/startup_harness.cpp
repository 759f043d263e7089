// SPDX-FileCopyrightText: 2026 The Quorvel developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Times whole processes from their start to their first paint, and reads their peak resident
// memory at that moment. Programs are started in turn, round after round, so that whatever else
// the machine is doing falls on all of them alike. Prints one line per start: program, round,
// milliseconds, peak resident kilobytes, tab-separated.
//
//   startup_harness ROUNDS PROGRAM...
//
// Each program is started with QUORVEL_FIRST_PAINT_PROBE set and must print
// "first-paint <monotonic nanoseconds>" when its display is first painted; it is then killed.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

long peakResidentKilobytes(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

struct Start
{
    double milliseconds = -1;
    long peakKilobytes = -1;
};

Start startOnce(const char *program)
{
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, channel[1], STDOUT_FILENO);

    char *const arguments[] = {const_cast<char *>(program), nullptr};
    const long long started = monotonicNanoseconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(channel[1]);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", program, std::strerror(spawned));
        std::exit(1);
    }

    Start result;
    std::string output;
    const long long deadline = started + 30LL * 1000000000LL;
    while (monotonicNanoseconds() < deadline) {
        pollfd wait{channel[0], POLLIN, 0};
        if (poll(&wait, 1, 1000) <= 0)
            continue;
        char buffer[256];
        const ssize_t got = read(channel[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(got));
        const auto at = output.find("first-paint ");
        if (at != std::string::npos && output.find('\n', at) != std::string::npos) {
            const long long painted = std::strtoll(output.c_str() + at + 12, nullptr, 10);
            result.milliseconds = static_cast<double>(painted - started) / 1e6;
            result.peakKilobytes = peakResidentKilobytes(pid);
            break;
        }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    close(channel[0]);
    if (result.milliseconds < 0)
        std::fprintf(stderr, "%s never reported its first paint\n", program);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s ROUNDS PROGRAM...\n", argv[0]);
        return 2;
    }
    setenv("QUORVEL_FIRST_PAINT_PROBE", "1", 1);
    const int rounds = std::atoi(argv[1]);
    std::vector<const char *> programs(argv + 2, argv + argc);
    // One start of each before counting: the first start of a program pays for a cold cache.
    for (const char *program : programs)
        startOnce(program);
    for (int round = 0; round < rounds; ++round) {
        // Who goes first alternates from round to round.
        for (std::size_t i = 0; i < programs.size(); ++i) {
            const char *program = programs[(round % 2 == 0) ? i : programs.size() - 1 - i];
            const Start start = startOnce(program);
            std::printf("%s\t%d\t%.3f\t%ld\n", program, round, start.milliseconds,
                        start.peakKilobytes);
            std::fflush(stdout);
        }
    }
    return 0;
}
