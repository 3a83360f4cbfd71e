// Runs the real glebarrow-leaderboard (and a real redis-server when one is
// installed) on free ports of 127.0.0.1 for the service tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace glb::leaderboard::testing {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class Process {
public:
    // Starts `argv` with extra environment entries; stdout and stderr go to `logPath`.
    Process(std::vector<std::string> argv, std::map<std::string, std::string> env,
            std::filesystem::path logPath);
    ~Process();
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    // Exit code, or -1 if it is still running after `within`.
    int waitExit(std::chrono::milliseconds within);
    void terminate();
    std::string log() const;
    pid_t pid() const { return pid_; }

private:
    pid_t pid_ = -1;
    std::filesystem::path logPath_;
};

// The service, started with its write code in the environment. ready() is
// false (and why() tells) when no "listening on" line came.
class Service {
public:
    Service(const std::filesystem::path& dir, const std::string& writeCode, std::vector<std::string> args);
    bool ready() const { return port_ > 0; }
    int port() const { return port_; }
    std::string log() const { return process_.log(); }
    Process& process() { return process_; }

    // GET on the service; status 0 when the request failed.
    struct Reply {
        int status = 0;
        std::string body;
        std::string retryAfter;
    };
    Reply get(const std::string& target, const std::string& forwardedFor = "") const;

private:
    Process process_;
    int port_ = 0;
};

// A throwaway redis-server, or none (reason in skipReason()) when it is not installed.
class Redis {
public:
    explicit Redis(const std::filesystem::path& dir);
    bool running() const { return port_ > 0; }
    int port() const { return port_; }
    const std::string& skipReason() const { return skip_; }
    // Stops the server and starts a new one (empty) on the same port; false if it did not come up.
    bool restart();

private:
    bool launch(int port);

    std::filesystem::path dir_;
    std::string exe_;
    std::unique_ptr<Process> process_;
    int port_ = 0;
    std::string skip_;
};

std::filesystem::path serviceExecutable();
// A port that was free a moment ago.
int freePort();

}  // namespace glb::leaderboard::testing
