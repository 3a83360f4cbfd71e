// The desktop device headless: addresses and shares are recorded in the
// trace, a share leaves its text on the clipboard with a notice on screen,
// and quit ends the run cleanly.
#include "platform/device/device.h"
#include "tests/platform/platform_fixture.h"

namespace glb::test {
namespace {

// The cast relies on the fixture's platform using the desktop device, which offers the clipboard
// and the notice to read back.
class DeviceTest : public PlatformTest {
protected:
    DesktopDevice& device() { return static_cast<DesktopDevice&>(platform->device()); }
};

TEST_F(DeviceTest, OpeningAnAddressIsRecorded) {
    TraceRecord trace;
    LogCapture log;
    device().openUrl("http://store.test/app?id=1");
    device().openUrl("");
    // Two calls, two trace lines: the empty address leaves a line as well, and on top of that a
    // message in the log.
    ASSERT_EQ(trace.lines.size(), 2u);
    EXPECT_EQ(trace.lines[0].event, "url");
    EXPECT_EQ(trace.lines[0].str("url"), "http://store.test/app?id=1");
    EXPECT_TRUE(log.contains("empty address"));
}

TEST_F(DeviceTest, ASharePutsTheTextOnTheClipboardAndShowsANotice) {
    TraceRecord trace;
    ShareRequest r;
    r.subject = "Glebarrow";
    r.text = "Glebarrow\n\nhttp://store.test/glebarrow";
    r.chooserTitle = "Share your high score";
    device().share(r);

    ASSERT_EQ(trace.lines.size(), 1u);
    const TraceLine& l = trace.lines[0];
    EXPECT_EQ(l.event, "share");
    EXPECT_EQ(l.str("subject"), r.subject);
    EXPECT_EQ(l.str("text"), r.text);
    EXPECT_EQ(l.str("chooser"), r.chooserTitle);
    // The request sets no type, so this is the one the device fills in itself.
    EXPECT_EQ(l.str("type"), "text/plain");
    EXPECT_EQ(device().clipboard(), r.text);

    // Looks through the platform's whole overlay, which can also hold ad boxes, so it proves that
    // the notice is drawn and not merely stored.
    auto noticeShown = [&] {
        for (const ads::OverlayBox& b : platform->overlay())
            if (b.role == ads::OverlayRole::Notice) return true;
        return false;
    };
    frames(1);
    ASSERT_TRUE(device().notice());
    EXPECT_NE(device().notice()->text.find("Share your high score"), std::string::npos);
    EXPECT_TRUE(noticeShown());
    // Turns the notice's time into frames at 60 a second, plus two to spare. Three seconds, for
    // example, would give 182.
    frames(static_cast<int>(DesktopDevice::kNoticeSeconds * 60) + 2);
    EXPECT_FALSE(device().notice()) << "the notice goes after a few seconds";
    EXPECT_FALSE(noticeShown());
}

TEST_F(DeviceTest, QuitEndsTheRunAfterTheFrame) {
    TraceRecord trace;
    device().quit();
    EXPECT_TRUE(engine.quitRequested());
    ASSERT_EQ(trace.lines.size(), 1u);
    EXPECT_EQ(trace.lines[0].event, "quit");
    const int64_t before = engine.frame();
    // Asks for five frames, and the counter must not move: the request alone stops the loop.
    engine.runFrames(5);
    EXPECT_EQ(engine.frame(), before) << "no frame runs once quit was asked for";
}

// Uses a bare Engine instead of the fixture, so no platform is registered. The free functions must
// still return usable objects: createBanner gives a banner that can be loaded, and the web
// callback stays uncalled through three frames.
TEST(DeviceFallback, WithoutAPlatformSubsystemCallsAreSafe) {
    logging::setEcho(false);
    LogCapture log;
    Engine engine;
    platform::device().openUrl("http://store.test/");
    bool called = false;
    platform::web().get("http://127.0.0.1:1/", [&](const std::string&) { called = true; });
    auto banner = platform::ads().createBanner("b", ads::BannerSize::Standard, ads::AdPosition::Top);
    banner->load();
    engine.runFrames(3);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.contains("no platform subsystem"));
    logging::setEcho(true);
}

}  // namespace
}  // namespace glb::test
