/*
 * Plays the ad network's part without a real one. The backend hooks only change the state kept per
 * ad id and queue answers; update, called once a frame, counts those answers down and delivers
 * them, so handlers never run inside the call that caused them. At most one full-screen ad
 * occupies the showing slot, and a simulated viewer closes it after a set number of frames. The
 * settings decide fill, latency, viewer behaviour and reward.
 */
#include "platform/ads/sim_network.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/screen.h"

namespace glb::ads {

// Equal seeds give the same sequence of draws, so a run with partial fill can be repeated.
SimulatedAdNetwork::SimulatedAdNetwork(uint64_t seed) : rng_(seed ^ 0x6164736164736164ull) {}

// Has to happen here, while this class's hooks and ad table still exist; in the base destructor
// the virtual calls would no longer reach them.
SimulatedAdNetwork::~SimulatedAdNetwork() { detachAll(); }

// Applies each key on its own: a bad value is logged and leaves the old setting, the other keys
// still take effect, and absent keys keep their values.
void SimulatedAdNetwork::configure(const nlohmann::json& s) {
    if (!s.is_object()) {
        logError("ads settings: expected an object, got " + s.dump());
        return;
    }
    for (auto it = s.begin(); it != s.end(); ++it) {
        const std::string& key = it.key();
        const nlohmann::json& v = it.value();
        auto bad = [&] { logError("ads settings: bad value for \"" + key + "\": " + v.dump()); };
        if (key == "fill") {
            if (v.is_string() && v == "always") settings_.fill = 1.f;
            else if (v.is_string() && v == "never") settings_.fill = 0.f;
            else if (v.is_number() && v.get<double>() >= 0 && v.get<double>() <= 1) settings_.fill = v.get<float>();
            else bad();
        } else if (key == "latency") {
            // Must be a JSON integer, so 2.0 is refused. 0 is accepted, but backendLoad still
            // waits one update.
            if (v.is_number_integer() && v.get<int>() >= 0) settings_.latency = v.get<int>();
            else bad();
        } else if (key == "viewer") {
            if (v.is_string() && v == "watch") settings_.viewer = Viewer::Watch;
            else if (v.is_string() && v == "close") settings_.viewer = Viewer::Close;
            else bad();
        } else if (key == "watchFrames" || key == "closeFrames") {
            if (v.is_number_integer() && v.get<int>() >= 1)
                (key == "watchFrames" ? settings_.watchFrames : settings_.closeFrames) = v.get<int>();
            else bad();
        } else if (key == "rewardType") {
            if (v.is_string()) settings_.rewardType = v.get<std::string>();
            else bad();
        } else if (key == "rewardAmount") {
            if (v.is_number()) settings_.rewardAmount = v.get<double>();
            else bad();
        } else if (key == "appOpenId") {
            // Read when an app-open ad is created, so an ad that already exists keeps its old
            // unit.
            if (v.is_string()) setAppOpenUnit(v.get<std::string>());
            else bad();
        } else {
            logWarning("ads settings: unknown key \"" + key + "\" ignored");
        }
    }
}

void SimulatedAdNetwork::backendCreate(AdId id, AdFormat format, const std::string& unit, BannerSize size,
                                       AdPosition position) {
    Ad ad;
    ad.format = format;
    ad.unit = unit;
    ad.size = size;
    ad.position = position;
    ads_[id] = std::move(ad);
}

void SimulatedAdNetwork::backendLoad(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;  // destroyed banner
    Ad& ad = it->second;
    // A new load replaces what the ad held; an answer still on its way for an
    // earlier load is dropped.
    ad.state = LoadState::Loading;
    // The serial ties the queued answer to this load. Until it arrives the ad counts as not
    // loaded, so reloading a visible banner takes it off the screen meanwhile.
    ad.loadSerial = nextSerial_++;
    // The outcome is settled now, and a later change of fill doesn't affect it. Only a partial
    // fill uses the generator: at 0.3 a draw of 0.25 fills and 0.6 does not.
    bool filled = settings_.fill >= 1.f;
    if (settings_.fill > 0.f && settings_.fill < 1.f)
        filled = std::uniform_real_distribution<float>(0.f, 1.f)(rng_) < settings_.fill;
    AdEvent e;
    if (filled) {
        e.type = AdEventType::Loaded;
    } else {
        e.type = AdEventType::FailedToLoad;
        e.message = "No fill (test ad network)";
    }
    pending_.push_back({id, std::max(1, settings_.latency), std::move(e), ad.loadSerial});
}

bool SimulatedAdNetwork::backendIsLoaded(AdId id) const {
    auto it = ads_.find(id);
    return it != ads_.end() && it->second.state == LoadState::Loaded;
}

// Refusals are reported as events too, and leave the ad's load state as it was.
void SimulatedAdNetwork::backendShow(AdId id) {
    auto it = ads_.find(id);
    if (it == ads_.end()) return;
    Ad& ad = it->second;
    AdEvent e;
    if (ad.state != LoadState::Loaded) {
        e.type = AdEventType::FailedToShow;
        e.message = "The ad is not ready";
    } else if (showing_.id != 0) {
        e.type = AdEventType::FailedToShow;
        e.message = "Another ad is on screen";
    } else {
        ad.state = LoadState::None;  // one show per load
        // Keeps its own copy of format and unit, so drawing and closing don't need the ad's table
        // entry.
        showing_ = Showing{id, ad.format, ad.unit, 0};
        e.type = AdEventType::Opening;
    }
    // Serial 0 marks an event that belongs to no load, so update leaves the load state alone.
    pending_.push_back({id, 1, std::move(e), 0});
}

void SimulatedAdNetwork::backendSetVisible(AdId id, bool visible) {
    auto it = ads_.find(id);
    // Kept apart from the load state, which is how a hide before the load completes still holds
    // afterwards.
    if (it != ads_.end()) it->second.visible = visible;
}

// Queued events for the id stay in the queue; update skips them when it no longer finds the ad.
void SimulatedAdNetwork::backendDestroy(AdId id) { ads_.erase(id); }

void SimulatedAdNetwork::closeShowing(bool watched) {
    AdId id = showing_.id;
    bool reward = watched && showing_.format == AdFormat::Rewarded;
    // The slot is free at once, before Closed is delivered, so the id and format are read first.
    showing_ = Showing{};
    if (reward) {
        AdEvent r;
        r.type = AdEventType::EarnedReward;
        r.reward = {settings_.rewardType, settings_.rewardAmount};
        // Queued ahead of Closed with the same delay, so the reward is delivered first.
        pending_.push_back({id, 1, std::move(r), 0});
    }
    AdEvent c;
    c.type = AdEventType::Closed;
    pending_.push_back({id, 1, std::move(c), 0});
}

void SimulatedAdNetwork::closeFullScreenAd() {
    if (showing_.id == 0) return;
    // Depends on frames shown, not on the viewer setting: with watchFrames at 300, closing at
    // frame 299 earns nothing and at 300 earns the reward.
    bool watched = showing_.frames >= settings_.watchFrames;
    closeShowing(watched);
}

void SimulatedAdNetwork::update() {
    // The viewer first, so that an ad watched to its end closes in this update.
    if (showing_.id != 0) {
        ++showing_.frames;
        if (settings_.viewer == Viewer::Watch && showing_.frames >= settings_.watchFrames) closeShowing(true);
        else if (settings_.viewer == Viewer::Close && showing_.frames >= settings_.closeFrames) closeShowing(false);
    }

    // Handlers may load, show, create and drop ads: what they queue waits for
    // the next update.
    std::vector<Pending> batch;
    // Empties the queue before any handler runs, so what handlers add can't join the batch being
    // delivered.
    batch.swap(pending_);
    std::vector<Pending> due;
    for (Pending& p : batch) {
        // Counts down before testing: a delay of 1 is due in the next update, a delay of 3 in the
        // third.
        if (--p.framesLeft <= 0) due.push_back(std::move(p));
        else pending_.push_back(std::move(p));
    }
    for (Pending& p : due) {
        // Looked up per event, because a handler earlier in this loop may have dropped the ad or
        // started a newer load.
        auto it = ads_.find(p.id);
        if (it == ads_.end()) continue;  // destroyed
        if (p.loadSerial != 0) {
            if (it->second.loadSerial != p.loadSerial) continue;  // replaced by a newer load
            // Set before delivery so that isLoaded is already true inside onLoaded and the handler
            // can show the ad straight away.
            it->second.state = p.event.type == AdEventType::Loaded ? LoadState::Loaded : LoadState::None;
        }
        deliver(p.id, p.event);
    }
}

Rect SimulatedAdNetwork::bannerRect(const Ad& ad) const {
    return bannerScreenRect(ad.size, ad.position, Screen::width(), Screen::height());
}

std::vector<OnScreenAd> SimulatedAdNetwork::onScreen() const {
    std::vector<OnScreenAd> out;
    for (const auto& [id, ad] : ads_) {
        if (ad.format != AdFormat::Banner || ad.state != LoadState::Loaded || !ad.visible) continue;
        OnScreenAd a;
        a.id = id;
        a.format = AdFormat::Banner;
        a.adUnitId = ad.unit;
        a.position = ad.position;
        a.size = ad.size;
        a.rect = bannerRect(ad);
        out.push_back(std::move(a));
    }
    // Stable order for drawing and tests.
    std::sort(out.begin(), out.end(), [](const OnScreenAd& a, const OnScreenAd& b) { return a.id < b.id; });
    if (showing_.id != 0) {
        const float W = static_cast<float>(Screen::width());
        const float H = static_cast<float>(Screen::height());
        // A twelfth of the height but at least 48 pixels: 90 at height 1080, 48 at 480. At
        // 1920x1080 the button's left edge is 1814.
        const float b = std::max(48.f, H / 12.f);
        OnScreenAd a;
        a.id = showing_.id;
        a.format = showing_.format;
        a.adUnitId = showing_.unit;
        a.rect = {0, 0, W, H};
        a.closeButton = {W - b - 16.f, 16.f, b, b};
        int limit = settings_.viewer == Viewer::Watch ? settings_.watchFrames : settings_.closeFrames;
        // Turns frames into seconds at 60 per second: a limit of 300 with 120 shown leaves 3 s.
        // The floor at 0 matters when the limit is lowered while the ad is showing.
        a.secondsLeft = static_cast<float>(std::max(0, limit - showing_.frames)) / 60.f;
        out.push_back(std::move(a));
    }
    return out;
}

}  // namespace glb::ads
