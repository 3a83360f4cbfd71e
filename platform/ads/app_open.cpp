#include "platform/ads/app_open.h"

#include "engine/core/log.h"

namespace glb::ads {

AppOpenController::AppOpenController(AdNetwork& network) : network_(network) {}

bool AppOpenController::isAdAvailable() const {
    return ad_ && ad_->isLoaded() && clock_() - loadedAt_ < kExpirySeconds;
}

void AppOpenController::loadAd() {
    if (loading_ || isAdAvailable() || showing_) return;
    // A fresh object for every load; an expired ad goes with the old one.
    ad_ = network_.createAppOpen(network_.appOpenUnit());
    loading_ = true;
    ad_->onLoaded += [this] {
        loading_ = false;
        loadedAt_ = clock_();
    };
    ad_->onFailedToLoad += [this](const std::string& message) {
        loading_ = false;
        logWarning("app-open ad failed to load: " + message);
    };
    ad_->onClosed += [this] { finishShow(); };
    ad_->onFailedToShow += [this](const std::string& message) {
        logWarning("app-open ad failed to show: " + message);
        finishShow();
    };
    ad_->load();
}

void AppOpenController::showAdIfAvailable() {
    if (showing_ || network_.fullScreenAdShowing()) return;
    if (!isAdAvailable()) {
        loadAd();
        return;
    }
    showing_ = true;
    ad_->show();
}

void AppOpenController::finishShow() {
    showing_ = false;
    // Dropping the ad from inside its own handler is safe: the handlers run
    // from a copy of their list and the ad object is not touched afterwards.
    loading_ = false;
    ad_.reset();
    loadAd();
    onClosed.emit();
}

}  // namespace glb::ads
