#include "platform/device/web.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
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
    Callback done;      // main thread only
    std::chrono::steady_clock::time_point started;
    std::atomic<bool> stop{false};

    // The worker's connection while it runs; the stopping helper calls its
    // stop(), which may wait for a name lookup. The main thread never takes it.
    std::mutex clientMutex;
    httplib::Client* client = nullptr;

    // The result, handed from the worker to the main thread.
    std::mutex resultMutex;
    bool finished = false;
    std::string text;
    std::string failure;  // why it failed, for the log

    void finish(std::string body, std::string why) {
        std::lock_guard lock(resultMutex);
        finished = true;
        text = std::move(body);
        failure = std::move(why);
    }
};

// Shared by the client and its threads, so a thread that outlives the client
// (stuck in a lookup at shutdown) still has its queue to look at.
struct WebClient::Pool {
    std::mutex mutex;
    std::condition_variable cv;  // work or a stop queued, closing, or a thread ended
    std::deque<std::shared_ptr<Job>> queue;
    std::deque<std::shared_ptr<Job>> stops;
    bool closing = false;
    std::size_t threads = 0;  // workers alive
    std::size_t idle = 0;     // of them, waiting for work
    bool stopper = false;     // the stopping helper is alive

    std::size_t alive() {
        std::lock_guard lock(mutex);
        return threads + (stopper ? 1 : 0);
    }
};

namespace {

using Job = WebClient::Job;
using Pool = WebClient::Pool;

std::pair<time_t, time_t> split(std::chrono::milliseconds ms) {
    auto c = ms.count() < 1 ? 1 : ms.count();
    return {static_cast<time_t>(c / 1000), static_cast<time_t>((c % 1000) * 1000)};
}

void runJob(Job& job) {
    const WebOptions& o = job.options;
    std::string body;
    std::string failure;
    bool ok = false;
    {
        httplib::Client cli(job.url->host, job.url->port);
        auto [cs, cu] = split(o.connectTimeout);
        auto [rs, ru] = split(o.readTimeout);
        cli.set_connection_timeout(cs, cu);
        cli.set_read_timeout(rs, ru);
        cli.set_write_timeout(rs, ru);
        cli.set_keep_alive(false);
        cli.set_url_encode(false);  // segments are encoded by percentEncodeSegment
        {
            std::lock_guard lock(job.clientMutex);
            job.client = &cli;
        }
        bool tooBig = false;
        const auto deadline = job.started + o.totalTimeout;
        if (!job.stop) {
            auto res = cli.Get(job.url->target, [&](const char* data, size_t n) {
                if (job.stop || std::chrono::steady_clock::now() > deadline) return false;
                if (body.size() + n > o.maxBytes) {
                    tooBig = true;
                    return false;
                }
                body.append(data, n);
                return true;
            });
            if (job.stop) failure = "stopped";
            else if (tooBig) failure = "response larger than " + std::to_string(o.maxBytes) + " bytes";
            else if (!res) failure = httplib::to_string(res.error());
            else if (res->status != 200) failure = "status " + std::to_string(res->status);
            else ok = true;
        }
        std::lock_guard lock(job.clientMutex);
        job.client = nullptr;
    }
    job.finish(ok ? std::move(body) : std::string(), std::move(failure));
}

void workerLoop(const std::shared_ptr<Pool>& pool) {
    std::unique_lock lock(pool->mutex);
    while (!pool->closing) {
        if (pool->queue.empty()) {
            ++pool->idle;
            pool->cv.wait(lock, [&] { return pool->closing || !pool->queue.empty(); });
            --pool->idle;
            continue;
        }
        std::shared_ptr<Job> job = std::move(pool->queue.front());
        pool->queue.pop_front();
        lock.unlock();
        if (job->stop) job->finish({}, "stopped");
        else runJob(*job);
        job.reset();
        lock.lock();
    }
    --pool->threads;
    pool->cv.notify_all();
}

// Stops the connections of abandoned requests. A stop that lands before the
// worker has its socket does nothing, so each is stopped again every few
// milliseconds until its worker has let go of the connection.
void stopperLoop(const std::shared_ptr<Pool>& pool) {
    std::vector<std::shared_ptr<Job>> active;
    std::unique_lock lock(pool->mutex);
    while (true) {
        for (auto& j : pool->stops) active.push_back(std::move(j));
        pool->stops.clear();
        if (active.empty() && pool->closing) break;
        lock.unlock();
        for (auto it = active.begin(); it != active.end();) {
            Job& job = **it;
            bool finished;
            {
                // The job may be the last reference: let go of its locks before erasing it.
                std::lock_guard clientLock(job.clientMutex);
                {
                    std::lock_guard resultLock(job.resultMutex);
                    finished = job.finished;
                }
                if (job.client) job.client->stop();
            }
            if (finished) it = active.erase(it);
            else ++it;
        }
        lock.lock();
        if (active.empty()) pool->cv.wait(lock, [&] { return pool->closing || !pool->stops.empty(); });
        else pool->cv.wait_for(lock, std::chrono::milliseconds(5), [&] { return !pool->stops.empty(); });
    }
    pool->stopper = false;
    pool->cv.notify_all();
}

// Hands the job to the stopping helper (started on first use). Never blocks
// for longer than the pool's lock.
void requestStop(const std::shared_ptr<Pool>& pool, const std::shared_ptr<Job>& job) {
    job->stop = true;
    std::lock_guard lock(pool->mutex);
    pool->stops.push_back(job);
    if (!pool->stopper) {
        pool->stopper = true;
        std::thread([pool] { stopperLoop(pool); }).detach();
    }
    pool->cv.notify_all();
}

}  // namespace

WebClient::WebClient(WebOptions defaults) : defaults_(defaults), pool_(std::make_shared<Pool>()) {}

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
    jobs_.push_back(job);
    if (!job->url) {
        // Never the address itself: it may hold a secret.
        logError("web: not a plain http:// address; the request gives empty text");
        job->finish({}, {});
        return job->id;
    }
    job->where = job->url->host + ":" + std::to_string(job->url->port);
    std::lock_guard lock(pool_->mutex);
    pool_->queue.push_back(job);
    if (pool_->queue.size() > pool_->idle && pool_->threads < kWebWorkers) {
        ++pool_->threads;
        std::thread([pool = pool_] { workerLoop(pool); }).detach();
    }
    pool_->cv.notify_all();
    return job->id;
}

void WebClient::cancel(WebRequestId id) {
    for (auto it = jobs_.begin(); it != jobs_.end(); ++it) {
        if ((*it)->id != id) continue;
        requestStop(pool_, *it);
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
            std::lock_guard lock(job.resultMutex);
            finished = job.finished;
            if (finished) {
                text = std::move(job.text);
                failure = job.failure;
            }
        }
        if (!finished && now - job.started > job.options.totalTimeout) {
            // Answer now and abandon it: its worker may sit in a lookup or a read.
            requestStop(pool_, *it);
            finished = true;
            failure = "no answer within " + std::to_string(job.options.totalTimeout.count()) + " ms";
        }
        if (!finished) {
            ++it;
            continue;
        }
        if (!failure.empty()) logWarning("web: GET to " + job.where + " failed (" + failure + "); empty response");
        ready.emplace_back(std::move(job.done), std::move(text));
        it = jobs_.erase(it);
    }
    // Callbacks last: they may start new requests.
    for (auto& [cb, text] : ready)
        if (cb) cb(text);
}

std::size_t WebClient::pending() const { return jobs_.size(); }

std::size_t WebClient::workers() const { return pool_->alive(); }

void WebClient::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    for (auto& j : jobs_) {
        j->done = nullptr;
        requestStop(pool_, j);
    }
    jobs_.clear();
    std::unique_lock lock(pool_->mutex);
    pool_->closing = true;
    pool_->queue.clear();  // never started
    pool_->cv.notify_all();
    const bool ended = pool_->cv.wait_for(lock, defaults_.shutdownWait,
                                          [&] { return pool_->threads == 0 && !pool_->stopper; });
    if (!ended)
        logWarning("web: " + std::to_string(pool_->threads) +
                   " requests still waiting for a name lookup or a connection at shutdown; left to end on their own");
}

}  // namespace glb
