#include "platform/device/web.h"

#include <atomic>
#include <optional>
#include <thread>

#include <httplib.h>

#include "engine/core/log.h"
#include "platform/device/url.h"

namespace glb {

struct WebClient::Job {
    WebRequestId id = 0;
    std::optional<HttpUrl> url;
    std::string where;  // "host:port", for the log
    WebOptions options;
    Callback done;
    std::chrono::steady_clock::time_point started;
    std::thread worker;

    std::mutex mutex;  // guards client and the result
    httplib::Client* client = nullptr;
    bool finished = false;
    std::string text;
    std::string failure;  // why it failed, for the log

    std::atomic<bool> stop{false};
    std::atomic<bool> threadDone{false};

    void stopNow() {
        stop = true;
        std::lock_guard lock(mutex);
        if (client) client->stop();
    }
};

namespace {

std::pair<time_t, time_t> split(std::chrono::milliseconds ms) {
    auto c = ms.count() < 1 ? 1 : ms.count();
    return {static_cast<time_t>(c / 1000), static_cast<time_t>((c % 1000) * 1000)};
}

void runJob(const std::shared_ptr<WebClient::Job>& jobPtr);

}  // namespace

WebClient::WebClient(WebOptions defaults) : defaults_(defaults) {}

WebClient::~WebClient() { shutdown(); }

WebRequestId WebClient::get(const std::string& url, Callback done) { return get(url, defaults_, std::move(done)); }

WebRequestId WebClient::get(const std::string& url, const WebOptions& options, Callback done) {
    if (shutDown_) {
        logWarning("web: request after shutdown ignored");
        return 0;
    }
    auto job = std::make_shared<Job>();
    job->id = nextId_++;
    job->url = parseHttpUrl(url);
    job->options = options;
    job->done = std::move(done);
    job->started = std::chrono::steady_clock::now();
    if (!job->url) {
        // Never the address itself: it may hold a secret.
        logError("web: not a plain http:// address; the request gives empty text");
        job->finished = true;
        job->threadDone = true;
        jobs_.push_back(job);
        return job->id;
    }
    job->where = job->url->host + ":" + std::to_string(job->url->port);
    job->worker = std::thread([job] { runJob(job); });
    jobs_.push_back(job);
    return job->id;
}

namespace {

void runJob(const std::shared_ptr<WebClient::Job>& job) {
    const WebOptions& o = job->options;
    std::string body;
    std::string failure;
    bool ok = false;
    {
        httplib::Client cli(job->url->host, job->url->port);
        auto [cs, cu] = split(o.connectTimeout);
        auto [rs, ru] = split(o.readTimeout);
        cli.set_connection_timeout(cs, cu);
        cli.set_read_timeout(rs, ru);
        cli.set_write_timeout(rs, ru);
        cli.set_keep_alive(false);
        cli.set_url_encode(false);  // segments are encoded by percentEncodeSegment
        {
            std::lock_guard lock(job->mutex);
            job->client = &cli;
        }
        bool tooBig = false;
        const auto deadline = job->started + o.totalTimeout;
        if (!job->stop) {
            auto res = cli.Get(job->url->target, [&](const char* data, size_t n) {
                if (job->stop || std::chrono::steady_clock::now() > deadline) return false;
                if (body.size() + n > o.maxBytes) {
                    tooBig = true;
                    return false;
                }
                body.append(data, n);
                return true;
            });
            if (job->stop) failure = "stopped";
            else if (tooBig) failure = "response larger than " + std::to_string(o.maxBytes) + " bytes";
            else if (!res) failure = httplib::to_string(res.error());
            else if (res->status != 200) failure = "status " + std::to_string(res->status);
            else ok = true;
        }
        std::lock_guard lock(job->mutex);
        job->client = nullptr;
    }
    {
        std::lock_guard lock(job->mutex);
        job->finished = true;
        job->text = ok ? std::move(body) : std::string();
        job->failure = std::move(failure);
    }
    job->threadDone = true;
}

}  // namespace

void WebClient::cancel(WebRequestId id) {
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
        if ((*it)->id != id) continue;
        (*it)->stopNow();
        draining_.push_back(*it);
        jobs_.erase(it);
        return;
    }
}

void WebClient::deliver() {
    const auto now = std::chrono::steady_clock::now();
    std::vector<std::pair<Callback, std::string>> ready;
    for (auto it = jobs_.begin(); it != jobs_.end();) {
        Job& job = **it;
        bool finished;
        std::string text, failure;
        {
            std::lock_guard lock(job.mutex);
            finished = job.finished;
            if (finished) {
                text = std::move(job.text);
                failure = job.failure;
            }
        }
        if (!finished && now - job.started > job.options.totalTimeout) {
            // The worker may sit in a blocking read: stop it and answer now.
            job.stopNow();
            finished = true;
            failure = "no answer within " + std::to_string(job.options.totalTimeout.count()) + " ms";
        }
        if (!finished) {
            ++it;
            continue;
        }
        if (!failure.empty()) logWarning("web: GET to " + job.where + " failed (" + failure + "); empty response");
        ready.emplace_back(std::move(job.done), std::move(text));
        draining_.push_back(*it);
        it = jobs_.erase(it);
    }
    reap(false);
    // Callbacks last: they may start new requests.
    for (auto& [cb, text] : ready)
        if (cb) cb(text);
}

void WebClient::reap(bool wait) {
    for (auto it = draining_.begin(); it != draining_.end();) {
        Job& job = **it;
        if (wait || job.threadDone) {
            if (job.worker.joinable()) job.worker.join();
            it = draining_.erase(it);
        } else {
            ++it;
        }
    }
}

std::size_t WebClient::pending() const { return jobs_.size(); }

std::size_t WebClient::workers() const {
    std::size_t n = 0;
    for (auto& j : jobs_) n += j->worker.joinable() && !j->threadDone;
    for (auto& j : draining_) n += j->worker.joinable() && !j->threadDone;
    return n;
}

void WebClient::shutdown() {
    shutDown_ = true;
    for (auto& j : jobs_) {
        j->stopNow();
        j->done = nullptr;
        draining_.push_back(j);
    }
    jobs_.clear();
    // A stop that lands before the worker has its socket does nothing, so keep
    // stopping until every worker has seen it; then join them all.
    while (!draining_.empty()) {
        for (auto& j : draining_) j->stopNow();
        reap(false);
        if (!draining_.empty()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace glb
