/*
 * Serves the board over HTTP: start() checks the settings, binds, and runs the library's accept
 * loop on thread_, whose pool workers call handle(). A request passes the rate limit, then the
 * body, method and length checks, then goes by its path to handleAdd or handleRead, which ask the
 * store and reply through answer(). Workers run side by side and share the settings, limiter,
 * store and log sink, so the sink must bear calls from several threads at once. stop() ends the
 * loop and wait() joins it; the destructor does both in that order.
 */
#include "services/leaderboard/service.h"

#include <httplib.h>
#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/leaderboard/common/names.h"
#include "services/leaderboard/common/protocol.h"
#include "services/leaderboard/write_code.h"

namespace glb::leaderboard {

namespace {

// Longest request target we read; an add with a 15-letter name is well under 200 bytes.
constexpr std::size_t kMaxTarget = 512;
// Nothing we serve takes a body; the library's own bound for any it reads.
constexpr std::size_t kMaxBody = 1024;

// The parts are views into `path` and live only as long as the request target. Empty segments are
// kept: "/a//b" gives "a", "", "b", and a trailing slash adds an empty part, so it changes the
// count that handle() routes by.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    if (path.empty() || path.front() != '/') return parts;
    path.remove_prefix(1);
    while (true) {
        std::size_t slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return parts;
}

void answer(httplib::Response& res, int status, const std::string& body,
            const char* type = "text/plain; charset=utf-8") {
    res.status = status;
    res.set_header("Cache-Control", "no-store");
    res.set_content(body, type);
}

// Plain decimal digits, at most 18 of them (so it fits without overflow).
bool parseScore(std::string_view text, int64_t& out) {
    if (text.empty() || text.size() > 18) return false;
    // from_chars alone would take a leading '-', so the digits are checked first: "-5" is refused
    // and a parsed score is never below 0.
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

void logToStderr(const std::string& line) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    // gmtime_r fills our own struct; plain gmtime shares one buffer between threads, and workers
    // log concurrently.
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
    std::fprintf(stderr, "%s glebarrow-leaderboard: %s\n", stamp, line.c_str());
    std::fflush(stderr);
}

// limiter_ must read settings_, not the parameter, which has been moved from by then. This relies
// on settings_ being declared before limiter_ in the class.
LeaderboardService::LeaderboardService(ServiceSettings settings, std::unique_ptr<ScoreStore> store,
                                       LogSink log)
    : settings_(std::move(settings)),
      store_(std::move(store)),
      log_(std::move(log)),
      limiter_(settings_.ratePerMinute, settings_.rateBurst) {}

LeaderboardService::~LeaderboardService() {
    // Without the stop first, the join in wait() would block for as long as the server listens;
    // without the join, destroying a running std::thread ends the program.
    stop();
    wait();
}

bool LeaderboardService::start() {
    if (std::string why = checkWriteCode(settings_.writeCode); !why.empty()) {
        log_("not starting: " + why);
        return false;
    }
    // handle() compares the board with the raw, undecoded segment, so a name that encoding would
    // change could not be matched as written. A board equal to the write code would publish the
    // code in the readers' address.
    if (settings_.board.empty() || encodePathSegment(settings_.board) != settings_.board ||
        settings_.board == "healthz" || sameCode(settings_.board, settings_.writeCode)) {
        log_(
            "not starting: the board name must be one plain path segment (A-Z a-z 0-9 - . _ ~), not "
            "\"healthz\", "
            "and differ from the write code");
        return false;
    }
    if (!store_) {
        log_("not starting: no store");
        return false;
    }
    server_ = std::make_unique<httplib::Server>();
    const int threads = settings_.threads < 1 ? 1 : settings_.threads;
    // The library takes ownership of the pool. A worker stays with its connection while keep-alive
    // lasts, so the thread count also bounds how many connections are served at a time.
    server_->new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    server_->set_payload_max_length(kMaxBody);
    server_->set_tcp_nodelay(true);  // answers are one small write: never hold them back
    server_->set_read_timeout(settings_.timeoutSeconds, 0);
    server_->set_write_timeout(settings_.timeoutSeconds, 0);
    server_->set_keep_alive_timeout(settings_.timeoutSeconds);
    server_->set_keep_alive_max_count(1000);
    // Every request is answered here, on the raw target; the library's own
    // routing (which decodes the path first) is never used.
    server_->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        handle(req, res);
        return httplib::Server::HandlerResponse::Handled;
    });
    server_->set_exception_handler(
        [this](const httplib::Request&, httplib::Response& res, std::exception_ptr e) {
            // The client gets a fixed text and the reason goes only to the log; "unknown" stays
            // for a thrown object that is not a std::exception.
            std::string what = "unknown";
            try {
                if (e) std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                what = ex.what();
            } catch (...) {
            }
            log_("request failed: " + what);
            answer(res, 500, "internal error\n");
        });
    // The library listens with a backlog of 5, so a burst of clients that
    // connect at once has its connections dropped and retried a second later.
    // The listening socket is caught here and its backlog raised once bound.
    int listening = -1;
    // Setting this hook replaces the library's default one, so the default options are applied by
    // hand.
    server_->set_socket_options([&listening](socket_t sock) {
        httplib::default_socket_options(sock);
        listening = sock;
    });
    port_ = settings_.port == 0
                ? server_->bind_to_any_port(settings_.host)
                : (server_->bind_to_port(settings_.host, settings_.port) ? settings_.port : -1);
    if (port_ <= 0) {
        log_("not starting: cannot listen on " + settings_.host + ":" + std::to_string(settings_.port));
        port_ = 0;
        server_.reset();
        return false;
    }
    // Calling listen() again on a listening socket only changes its backlog. A failure is not
    // fatal, since the socket still listens with the library's value.
    if (listening >= 0 && ::listen(listening, SOMAXCONN) != 0)
        log_("could not raise the listen backlog; carrying on");
    // The hook above refers to the local `listening`, so it is replaced before start() returns and
    // that variable is gone.
    server_->set_socket_options(httplib::default_socket_options);
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only reaches a server that has started listening.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    log_("listening on http://" + settings_.host + ":" + std::to_string(port_) + ", board \"" +
         settings_.board + "\" (public read /" + settings_.board + "/pipe), store " + store_->describe());
    return true;
}

void LeaderboardService::wait() {
    // Returns at once when no thread was started or it was already joined, as when the destructor
    // follows an explicit wait().
    if (thread_.joinable()) thread_.join();
}

void LeaderboardService::stop() {
    if (server_) server_->stop();
}

std::string LeaderboardService::clientAddress(const httplib::Request& req) const {
    bool trusted = false;
    // Compared as text, so a proxy must be listed in the very form the library reports for the
    // peer.
    for (const auto& p : settings_.trustedProxies) trusted = trusted || p == req.remote_addr;
    if (!trusted || !req.has_header("X-Forwarded-For")) return req.remote_addr;
    // Only the last hop is the proxy's own word; earlier ones are the client's.
    std::string chain = req.get_header_value("X-Forwarded-For");
    std::string_view last = chain;
    if (std::size_t comma = last.rfind(','); comma != std::string_view::npos) last.remove_prefix(comma + 1);
    last = trimSpaces(last);
    // The result becomes a key in the limiter's table and a part of log lines, so its length and
    // characters are bounded. Anything else, such as a bracketed IPv6 address, falls back to the
    // proxy's own address.
    if (last.empty() || last.size() > 64 ||
        last.find_first_not_of("0123456789abcdefABCDEF.:") != std::string_view::npos)
        return req.remote_addr;
    return std::string(last);
}

void LeaderboardService::handle(const httplib::Request& req, httplib::Response& res) {
    const std::string client = clientAddress(req);
    // Comes before the other checks, so wrong codes, unknown paths and health checks spend tokens
    // too. Logging only the first refusal of a run keeps a flood from filling the log.
    if (auto v = limiter_.take(client); !v.allowed) {
        if (v.firstRefusal) log_("rate limit: refusing requests from " + client);
        res.set_header("Retry-After", std::to_string(v.retryAfterSeconds));
        answer(res, 429, "too many requests\n");
        return;
    }
    // Nothing here takes a body, and none is ever read: refuse one and close,
    // so that its bytes are not taken for a next request.
    if ((req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0") ||
        req.has_header("Transfer-Encoding")) {
        res.set_header("Connection", "close");
        answer(res, 413, "no body expected\n");
        return;
    }
    if (req.method != "GET" && req.method != "HEAD") {
        res.set_header("Allow", "GET, HEAD");
        answer(res, 405, "only GET\n");
        return;
    }
    std::string_view target = req.target;
    if (target.size() > kMaxTarget) {
        answer(res, 414, "address too long\n");
        return;
    }
    // "/healthz?x=1" becomes "/healthz"; without a '?', find gives npos and the whole target
    // stays.
    target = target.substr(0, target.find('?'));
    std::vector<std::string_view> parts = splitPath(target);
    if (parts.size() == 1 && parts[0] == "healthz") {
        answer(res, 200, "ok\n");
    } else if (parts.size() == 2 && parts[0] == settings_.board &&
               (parts[1] == "pipe" || parts[1] == "json")) {
        handleRead(parts[1] == "json", res);
    } else if (parts.size() == 4 && parts[1] == kAddSegment) {
        // The code is compared undecoded, and before the name or score is looked at, so a caller
        // without it learns nothing about either.
        if (!sameCode(parts[0], settings_.writeCode)) {
            log_("add refused: wrong write code from " + client);
            answer(res, 401, "wrong write code\n");
            return;
        }
        handleAdd(parts[2], parts[3], res);
    } else {
        answer(res, 404, "not found\n");
    }
}

void LeaderboardService::handleAdd(std::string_view nameSegment, std::string_view scoreSegment,
                                   httplib::Response& res) {
    std::optional<std::string> decoded = decodePathSegment(nameSegment);
    if (!decoded) {
        answer(res, 400, "bad name: malformed escape\n");
        return;
    }
    // `name` is a view into `decoded`, which must outlive the store call below. Trimming comes
    // before the check, so the text checked is the text stored.
    std::string_view name = trimSpaces(*decoded);
    if (NameProblem p = checkName(name); p != NameProblem::None) {
        answer(res, 400, std::string("bad name: ") + describe(p) + "\n");
        return;
    }
    int64_t score = 0;
    if (!parseScore(scoreSegment, score)) {
        answer(res, 400, "bad score: decimal digits only\n");
        return;
    }
    if (score > settings_.maxScore) {
        answer(res, 400, "bad score: over " + std::to_string(settings_.maxScore) + "\n");
        return;
    }
    // A score that does not beat the name's best still gets 200 and a log line: the store keeps
    // the higher one and returns the current list.
    StoreAnswer a = store_->add(name, score, settings_.listSize);
    if (!a.ok) {
        log_("add failed: " + a.error);
        answer(res, 503, "board unavailable\n");
        return;
    }
    log_("add \"" + std::string(name) + "\" " + std::to_string(score));
    answer(res, 200, formatBoard(a.entries));
}

void LeaderboardService::handleRead(bool json, httplib::Response& res) {
    StoreAnswer a = store_->top(settings_.listSize);
    if (!a.ok) {
        log_("read failed: " + a.error);
        answer(res, 503, "board unavailable\n");
        return;
    }
    if (!json) {
        answer(res, 200, formatBoard(a.entries));
        return;
    }
    // Starts as an explicit array so that an empty board is sent as "[]"; a default json value
    // would print "null".
    nlohmann::json list = nlohmann::json::array();
    for (const auto& e : a.entries) list.push_back({{"name", e.name}, {"score", e.score}});
    // By default dump() throws on invalid UTF-8; with `replace`, one bad name in the store is sent
    // with substitute characters instead of turning the whole read into a 500.
    answer(res, 200, list.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n",
           "application/json");
}

}  // namespace glb::leaderboard
