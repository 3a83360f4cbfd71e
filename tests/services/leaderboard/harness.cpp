/*
 * Starts real child processes for the tests and talks to them over loopback. Process forks, sends
 * the child's output to a log file and execs the program; Service and Redis each own one, and
 * destroying them stops the child. Service learns its port by polling that log, while Redis picks
 * a port first and probes it with connects. The logs go into the directory the caller passes,
 * which has to exist before the child starts and outlast it.
 */
#include "tests/services/leaderboard/harness.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>
#include <httplib.h>

#include <charconv>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace glb::leaderboard::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TempDir::TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() /
            ("glb-leaderboard-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

Process::Process(std::vector<std::string> argv, std::map<std::string, std::string> env, fs::path logPath)
    : logPath_(std::move(logPath)) {
    pid_ = fork();
    // Only the child sees 0 and goes on below. The parent keeps the child's pid, or -1 after a
    // failed fork, which waitExit() and terminate() treat as having no child.
    if (pid_ != 0) return;
    int fd = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    dup2(fd, 2);
    for (auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    execv(args[0], args.data());
    // Reached only when execv fails. _exit skips the exit handlers and unflushed buffers copied
    // from the test program.
    _exit(127);
}

Process::~Process() {
    terminate();
}

int Process::waitExit(std::chrono::milliseconds within) {
    if (pid_ <= 0) return -1;
    auto end = std::chrono::steady_clock::now() + within;
    // Checks before testing the clock, so even a zero wait polls once.
    do {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Once reaped, the pid may be reused by the system, so it is dropped; a later
            // terminate() then does nothing.
            pid_ = -1;
            // Death by a signal becomes 128 plus its number, so SIGKILL (9) gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(5ms);
    } while (std::chrono::steady_clock::now() < end);
    return -1;
}

void Process::terminate() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    if (waitExit(5s) == -1 && pid_ > 0) {
        // SIGKILL cannot be caught, so the blocking wait that follows ends.
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

std::string Process::log() const {
    std::ifstream in(logPath_);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

fs::path serviceExecutable() {
    return GLB_LEADERBOARD_EXE;
}

// Binding to port 0 makes the kernel choose one, and getsockname reads it back. Nothing reserves
// the port after the close.
int freePort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    return ntohs(a.sin_port);
}

namespace {

std::vector<std::string> serviceArgv(std::vector<std::string> args) {
    std::vector<std::string> argv{serviceExecutable().string(), "--host", "127.0.0.1", "--port", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

std::string uniqueName(const fs::path& dir, const std::string& stem) {
    // Gives service0.log, then service1.log, because Process truncates the file it opens.
    for (int i = 0;; ++i) {
        fs::path p = dir / (stem + std::to_string(i) + ".log");
        if (!fs::exists(p)) return p.string();
    }
}

bool canConnect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

}  // namespace

Service::Service(const fs::path& dir, const std::string& writeCode, std::vector<std::string> args)
    : process_(serviceArgv(std::move(args)), {{"GLB_LEADERBOARD_WRITE_CODE", writeCode}},
               uniqueName(dir, "service")) {
    const std::string listening = "listening on http://127.0.0.1:";
    auto end = std::chrono::steady_clock::now() + 10s;
    while (std::chrono::steady_clock::now() < end) {
        std::string text = process_.log();
        if (std::size_t at = text.find(listening); at != std::string::npos) {
            int port = 0;
            const char* digits = text.c_str() + at + listening.size();
            // Parsing stops at the first non-digit. Without digits yet, port stays 0 and the loop
            // reads the log again.
            std::from_chars(digits, text.c_str() + text.size(), port);
            if (port > 0) {
                port_ = port;
                return;
            }
        }
        // A refused start returns at once with port_ at 0, instead of using up the ten seconds.
        if (text.find("not starting") != std::string::npos) return;
        std::this_thread::sleep_for(5ms);
    }
}

Service::Reply Service::get(const std::string& target, const std::string& forwardedFor) const {
    httplib::Client cli("127.0.0.1", port_);
    // Targets carry their own escapes, such as %2F or %00, which must go out exactly as written.
    cli.set_url_encode(false);
    cli.set_tcp_nodelay(true);
    cli.set_connection_timeout(5, 0);
    cli.set_read_timeout(10, 0);
    Reply r;
    httplib::Headers headers;
    if (!forwardedFor.empty()) headers.emplace("X-Forwarded-For", forwardedFor);
    if (auto res = cli.Get(target, headers)) {
        r.status = res->status;
        r.body = res->body;
        r.retryAfter = res->get_header_value("Retry-After");
    }
    return r;
}

Redis::Redis(const fs::path& dir) : dir_(dir) {
    // There is no break, so /usr/local/bin wins when both exist.
    for (const char* p : {"/usr/bin/redis-server", "/usr/local/bin/redis-server"})
        if (fs::exists(p)) exe_ = p;
    if (exe_.empty()) {
        skip_ = "redis-server is not installed (apt-get install redis-server); the Redis board is not tested";
        return;
    }
    // A port can be taken between freePort() and redis binding it: try a few.
    for (int attempt = 0; attempt < 5 && port_ == 0; ++attempt)
        if (int port = freePort(); launch(port)) port_ = port;
    if (port_ == 0) skip_ = "redis-server did not start";
}

bool Redis::launch(int port) {
    // Saving and the append-only file are both off, so a restarted server has no data to load.
    process_ = std::make_unique<Process>(
        std::vector<std::string>{exe_, "--port", std::to_string(port), "--bind", "127.0.0.1", "--save", "",
                                 "--appendonly", "no", "--dir", dir_.string()},
        std::map<std::string, std::string>{}, uniqueName(dir_, "redis"));
    // waitExit() doubles as the pause: 500 rounds of about 10 ms allow some five seconds, and a
    // server that exits ends the wait early.
    for (int i = 0; i < 500; ++i) {
        if (canConnect(port)) return true;
        if (process_->waitExit(10ms) != -1) return false;
    }
    return false;
}

bool Redis::restart() {
    // The old server must be gone before launch(), which would otherwise start the new one while
    // the port is still held.
    process_.reset();
    return port_ > 0 && launch(port_);
}

}  // namespace glb::leaderboard::testing
