#include "python_peer.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace varnel_bench {
namespace {

// Seconds Python's calls run for, enough for a steady average.
constexpr const char* kPythonMinTime = "0.2";

std::string TextPath(const std::string& name) {
    const char* dir = std::getenv("VARNEL_BENCH_TEXTS");
    return std::string(dir != nullptr ? dir : ".") + "/" + name + ".txt";
}

// Runs `argv` without a shell (the paths come from the environment) and returns what it
// prints, or empty when it cannot run or fails.
std::string Output(const std::vector<std::string>& argv) {
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return {};
    const pid_t child = fork();
    if (child < 0) {
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        return {};
    }
    if (child == 0) {
        dup2(pipe_ends[1], STDOUT_FILENO);
        close(pipe_ends[0]);
        close(pipe_ends[1]);
        std::vector<char*> args;
        for (const std::string& a : argv)
            args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    close(pipe_ends[1]);
    std::string out;
    char chunk[256];
    ssize_t n = 0;
    while ((n = read(pipe_ends[0], chunk, sizeof chunk)) > 0)
        out.append(chunk, static_cast<std::size_t>(n));
    close(pipe_ends[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : std::string();
}

// Seconds one html.unescape call takes, or a negative value with a note when it cannot be had.
double MeasureUnescape(const std::string& name, const std::string& html,
                       const std::string& expected) {
    const std::string out = Output({"python3", VARNEL_BENCH_SOURCE_DIR "/unescape_time.py",
                                    TextPath(html), TextPath(expected), kPythonMinTime});
    char* end = nullptr;
    const double seconds = std::strtod(out.c_str(), &end);
    if (end != out.c_str() && seconds > 0) return seconds;
    std::fprintf(
        stderr, "%s: %s; not timed\n", name.c_str(),
        out.rfind("differs", 0) == 0 ? "Python decodes differently" : "Python did not run");
    return -1;
}

}  // namespace

void RegisterPythonUnescape(const std::string& name, const std::string& html,
                            const std::string& expected, std::size_t bytes) {
    // Measured once per run of the benchmark, on the first call, while the CPU is this row's.
    auto seconds = std::make_shared<double>(0);
    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& state) {
        if (*seconds == 0) *seconds = MeasureUnescape(name, html, expected);
        if (*seconds < 0) {
            state.SkipWithError("Python's result is not available");
            return;
        }
        for (auto _ : state)
            state.SetIterationTime(*seconds);
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                                static_cast<int64_t>(bytes));
    })->UseManualTime();
}

}  // namespace varnel_bench
