// The device: open an external address, quit the app, share a text.
//
// Device is the interface (an Android backend sends the share intent and opens
// the store); DesktopDevice serves the desktop and headless runs: an address
// opens in the system browser when SDL video is up and is only recorded
// otherwise (trace `url`); a share puts the text on the clipboard and shows a
// notice for a few seconds (trace `share` with subject, text and chooser
// title); quit asks the engine for a clean shutdown (the profile commits at quit).
// Focus and pause changes reach the game as Engine::appFocus / appPause from
// the input layer's event pump.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glb {

// A send intent of type text/plain with a subject and a text, started through
// a chooser with a title.
struct ShareRequest {
    std::string subject;
    std::string text;
    std::string chooserTitle;
    std::string mimeType = "text/plain";
};

struct DeviceNotice {
    std::string text;
    float secondsLeft = 0;
};

class Device {
public:
    virtual ~Device() = default;
    virtual void openUrl(std::string_view url) = 0;
    virtual void quit() = 0;
    virtual void share(const ShareRequest& request) = 0;
    // A short message the desktop shows on screen (after a share).
    virtual std::optional<DeviceNotice> notice() const { return std::nullopt; }
    // Once a frame with the frame's real time.
    virtual void update(float /*unscaledDt*/) {}
};

class DesktopDevice : public Device {
public:
    static constexpr float kNoticeSeconds = 3.f;

    void openUrl(std::string_view url) override;
    void quit() override;
    void share(const ShareRequest& request) override;
    std::optional<DeviceNotice> notice() const override;
    void update(float unscaledDt) override;

    // What the last share put on the clipboard (also without SDL video).
    const std::string& clipboard() const { return clipboard_; }

private:
    std::string clipboard_;
    DeviceNotice notice_;
};

}  // namespace glb
