// The screenshot writer (file names, numbering, formats and the keys) and the
// share button, headless.
#include <filesystem>
#include <fstream>

#include "engine/render/camera.h"
#include "engine/render/module.h"
#include "engine/render/texture.h"
#include "game/share/screen_capture.h"
#include "game/share/share_button.h"
#include "tests/game/menu/menu_fixture.h"

namespace glb::test {
namespace {

namespace fs = std::filesystem;
using screenshots::Format;

// Binary mode keeps the byte counts exact, since the tests compare them with computed file sizes.
// A file that cannot be opened reads as an empty string.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Sorted because a directory is listed in no fixed order, so results can be compared with a
// literal list. Throws when the folder does not exist.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class ScreenCaptureTest : public MenuTest {
protected:
    ScreenCaptureTest() {
        // The fixture is built anew for every test in the process, but the types are registered
        // only once.
        static bool registered = false;
        if (!registered) {
            registered = true;
            registerRenderTypes();
        }
        // The process id and the test name together keep runs side by side, and tests within a
        // run, out of each other's folders.
        dataDir = fs::temp_directory_path() / ("glb-shots-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        screenshots::setUserDataFolder(dataDir);
        // The builder runs when a test enters the scene, not here. A test therefore sets setUp
        // before enter, and each enter points capture and ui at new objects.
        sceneFor("level1", [this](Scene& s) {
            ui = &s.createObject("Canvas");
            SceneObject& cam = s.createObject("Main Camera");
            cam.setTag("MainCamera");
            cam.addComponent<Camera>();
            capture = cam.addComponent<ScreenCapture>();
            capture->hideObject.reset(ui);
            if (setUp) setUp(*capture);
        });
    }
    ~ScreenCaptureTest() override {
        // Drain comes first: a shot still being written would otherwise land in the folder while
        // it is being removed.
        screenshots::drain();
        screenshots::setUserDataFolder({});
        fs::remove_all(dataDir);
    }
    fs::path shots() const { return dataDir / "screenshots"; }
    // Asks for one shot and waits for the file.
    void shoot() {
        capture->captureScreenshot();
        // The request is carried out by the component during a frame; only then does drain have a
        // write to wait for.
        frames(1);
        screenshots::drain();
    }

    fs::path dataDir;
    // Run by the level1 builder on each enter, after the defaults are in place. Whatever it
    // captures by reference must still be alive at that enter.
    std::function<void(ScreenCapture&)> setUp;
    ScreenCapture* capture = nullptr;
    SceneObject* ui = nullptr;
};

TEST_F(ScreenCaptureTest, DefaultShotsArePpmFilesNumberedFromZero) {
    enter("level1");
    shoot();
    shoot();
    screenshots::drain();
    EXPECT_EQ(namesIn(shots()), (std::vector<std::string>{"screen_1920x1080_0.ppm", "screen_1920x1080_1.ppm"}));
    const std::string first = readFile(shots() / "screen_1920x1080_0.ppm");
    // The header is 3 + 10 + 4 = 17 bytes and the pixels 1920 * 1080 * 3 = 6220800, three bytes
    // each. The size in the log line below counts the pixels alone.
    EXPECT_EQ(first.size(), 17u + 1920u * 1080u * 3u);
    EXPECT_EQ(first.substr(0, 17), "P6\n1920 1080\n255\n");
    EXPECT_TRUE(log.contains("Wrote screenshot " + (shots() / "screen_1920x1080_0.ppm").string() + " of size 6220800"));
    EXPECT_TRUE(ui->activeSelf()) << "the hidden object is back on";
}

TEST_F(ScreenCaptureTest, NumberingGoesOnAfterTheMatchingFilesAlreadyThere) {
    fs::create_directories(shots());
    // Three of these match the size and extension: 0, 7 and old. The next number is how many
    // match, not the highest plus one, so the shot becomes 3 rather than 8. The other size, the
    // png and the text file do not count.
    for (const char* name : {"screen_1920x1080_0.ppm", "screen_1920x1080_7.ppm", "screen_1920x1080_old.ppm",
                             "screen_1280x720_0.ppm", "screen_1920x1080_0.png", "notes.txt"})
        std::ofstream(shots() / name) << "x";
    enter("level1");
    shoot();
    EXPECT_TRUE(fs::exists(shots() / "screen_1920x1080_3.ppm"));
    // The counter holds the number for the next shot, one past the 3 just used.
    EXPECT_EQ(capture->counter(), 4);
}

TEST_F(ScreenCaptureTest, KeysTakeOneShotOrOneAFrameWhileHeld) {
    setUp = [](ScreenCapture& c) {
        c.captureWidth = 64;
        c.captureHeight = 36;
    };
    enter("level1");
    Input::injectKeyPress(Key::K);
    // Three frames pass after one press, yet only one file may appear: K does not repeat.
    frames(3);
    screenshots::drain();
    EXPECT_EQ(namesIn(shots()).size(), 1u);
    Input::injectKeyDown(Key::V);
    frames(10);
    // The frames after the release must add nothing, or the count would go past 11.
    Input::injectKeyUp(Key::V);
    frames(3);
    screenshots::drain();
    EXPECT_EQ(namesIn(shots()).size(), 11u) << "one for k, ten for v held ten frames";
}

TEST_F(ScreenCaptureTest, EachFormatWritesItsOwnFile) {
    struct Case {
        Format format;
        const char* name;
    };
    for (Case c : {Case{Format::Raw, "screen_320x200_0.raw"}, Case{Format::Png, "screen_320x200_0.png"},
                   Case{Format::Jpg, "screen_320x200_0.jpg"}, Case{Format::Ppm, "screen_320x200_0.ppm"}}) {
        SCOPED_TRACE(c.name);
        // Each format starts from an empty folder, so the listing at the end of the pass sees this
        // pass's file only.
        fs::remove_all(shots());
        // Holds c by reference, which is good for this pass only; the next pass replaces it before
        // it enters the scene again.
        setUp = [&](ScreenCapture& s) {
            s.captureWidth = 320;
            s.captureHeight = 200;
            s.format = c.format;
        };
        enter("level1");
        shoot();
        const std::string bytes = readFile(shots() / c.name);
        switch (c.format) {
            // Raw has no header: 320 * 200 * 3 = 192000 bytes of pixels and nothing else.
            case Format::Raw: EXPECT_EQ(bytes.size(), 320u * 200u * 3u); break;
            // The shorter width and height make the header 3 + 8 + 4 = 15 bytes.
            case Format::Ppm: EXPECT_EQ(bytes.size(), 15u + 320u * 200u * 3u); break;
            case Format::Png: {
                // The size of a compressed file depends on the picture, so the png is decoded and
                // its dimensions checked instead.
                auto t = Texture::loadPng((shots() / c.name).string());
                ASSERT_TRUE(t);
                EXPECT_EQ(t->width(), 320);
                EXPECT_EQ(t->height(), 200);
                EXPECT_EQ(t->getPixel(5, 5).a, 255);
                break;
            }
            case Format::Jpg:
                ASSERT_GT(bytes.size(), 4u);
                // A JPEG starts with the marker FF D8 and ends with FF D9.
                EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
                EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xD8);
                EXPECT_EQ(static_cast<unsigned char>(bytes[bytes.size() - 1]), 0xD9);
                break;
        }
        EXPECT_EQ(namesIn(shots()), std::vector<std::string>{c.name}) << "no part file is left behind";
    }
}

// The scenes place it on an object of its own: it shoots the main camera.
TEST_F(ScreenCaptureTest, OnAnObjectOfItsOwnItShootsTheMainCamera) {
    // Captured by reference, so changing it and entering again rebuilds the scene with an untagged
    // camera.
    bool mainCamera = true;
    sceneFor("farm", [&](Scene& s) {
        SceneObject& cam = s.createObject("Camera");
        cam.setTag(mainCamera ? "MainCamera" : "Untagged");
        cam.addComponent<Camera>();
        // No hideObject is set here, so this also covers a shot with nothing to hide.
        capture = s.createObject("Overlay").addComponent<ScreenCapture>();
        capture->captureWidth = 32;
        capture->captureHeight = 18;
    });
    enter("farm");
    shoot();
    EXPECT_TRUE(fs::exists(shots() / "screen_32x18_0.ppm"));
    mainCamera = false;
    enter("farm");
    shoot();
    EXPECT_TRUE(log.contains("no main camera"));
    // The file from the first visit is still there; a count of one means the second visit wrote
    // none.
    EXPECT_EQ(namesIn(shots()).size(), 1u);
}

TEST(ScreenshotPixels, RowsAreWrittenTopDownAsRgb) {
    // Bottom-up input: the bottom row red, the top row blue.
    std::vector<Color32> px = {{255, 0, 0, 255}, {255, 0, 0, 255}, {0, 0, 255, 255}, {0, 0, 255, 10}};
    // The last input row comes out first, so blue leads. Alpha is dropped without blending: the
    // pixel with alpha 10 is still 0, 0, 255.
    const auto rgb = screenshots::rgbTopDown(2, 2, px);
    EXPECT_EQ(rgb, (std::vector<unsigned char>{0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 0, 0}));
}

TEST(ScreenshotService, AShotOverTheQueueLimitIsRefusedAndWhatIsWrittenComesBackWithItsFrame) {
    const fs::path dir = fs::temp_directory_path() / ("glb-service-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const std::vector<Color32> px(4 * 2, Color32{10, 20, 30, 0});
    // The queue limit is measured on the pixels handed in, alpha included, not on the 24 RGB bytes
    // that reach the file.
    const std::size_t shotBytes = px.size() * sizeof(Color32);
    struct Case {
        const char* what;
        std::size_t limit;
        bool taken;
    };
    // A limit of 0 means none. A shot that fills the limit exactly is taken; one byte less refuses
    // it.
    const Case cases[] = {{"no limit", 0, true}, {"exactly one shot", shotBytes, true}, {"under one shot", shotBytes - 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screenshots::Writer writer({.threads = 2, .maxQueuedBytes = c.limit, .announce = false});
        const std::string path = (dir / (std::string(c.what) + ".ppm")).string();
        EXPECT_EQ(writer.queue({path, Format::Ppm, 4, 2, px, 77}), c.taken);
        // Without a limit a shot that cannot be written is taken and comes back too, not ok.
        const std::string nowhere = (dir / "missing" / "x.png").string();
        // The && keeps this second shot out of the cases with a limit. Its folder does not exist
        // and the writer does not make it, so the write fails.
        const bool second = c.limit == 0 && writer.queue({nowhere, Format::Png, 4, 2, px, 78});
        // Writing happens on the writer's threads, so take before drain could miss results.
        writer.drain();
        const auto written = writer.take();
        if (!c.taken) {
            EXPECT_TRUE(written.empty());
            EXPECT_FALSE(fs::exists(path));
            continue;
        }
        ASSERT_EQ(written.size(), second ? 2u : 1u);
        // Results are told apart by path, not position, as two threads may finish in either order.
        for (const screenshots::Written& w : written) {
            EXPECT_EQ(w.ok, w.path == path) << w.path;
            EXPECT_EQ(w.frame, w.path == path ? 77 : 78);
        }
        EXPECT_EQ(fs::file_size(path), screenshots::ppmHeader(4, 2).size() + 4u * 2u * 3u);
        EXPECT_TRUE(writer.take().empty()) << "each result is handed back once";
    }
    fs::remove_all(dir);
}

TEST_F(ScreenCaptureTest, AFolderFromTheSceneIsUsedAsItIsAndAnUnwritableOneSkipsTheShot) {
    fs::create_directories(dataDir / "mine");
    // The temporary stream closes at the end of the statement, so the three bytes are on disk
    // before the shot. In a folder given by the scene they do not move the numbering on.
    std::ofstream(dataDir / "mine" / "screen_1920x1080_0.ppm") << "old";
    setUp = [&](ScreenCapture& c) { c.folder = (dataDir / "mine").string(); };
    enter("level1");
    shoot();
    EXPECT_EQ(fs::file_size(dataDir / "mine" / "screen_1920x1080_0.ppm"), 17u + 1920u * 1080u * 3u)
        << "numbered from 0, over the earlier file";
    EXPECT_FALSE(fs::exists(shots()));

    // The user data folder is a file: nothing can be made below it.
    std::ofstream(dataDir / "blocked") << "x";
    screenshots::setUserDataFolder(dataDir / "blocked");
    // Without setUp the component goes back to the folder below the user data folder, which is now
    // blocked.
    setUp = nullptr;
    enter("level1");
    shoot();
    EXPECT_TRUE(log.contains("cannot make the folder"));
    // The hidden object has to come back on the failing path too, or the player would lose the
    // interface.
    EXPECT_TRUE(ui->activeSelf());
}

class ShareTest : public MenuTest {
protected:
    ShareTest() {
        settings::loadText(R"({"store": {"rate": "https://store.example/this-game"}})");
        sceneFor("MainMenu", [this](Scene& s) {
            SceneObject& o = s.createObject("Share");
            button = o.addComponent<Button>();
            share = o.addComponent<ShareButton>();
            share->shareButton.reset(button);
        });
        // Shares are observed through the trace events; only the text field of share events is
        // kept, in the order they happen.
        trace::setSink([this](std::string_view event, const TraceFields& fields) {
            if (event != "share") return;
            for (const TraceField& f : fields)
                if (f.key == "text") sharedTexts.push_back(std::get<std::string>(f.value));
        });
    }
    Button* button = nullptr;
    ShareButton* share = nullptr;
    std::vector<std::string> sharedTexts;
};

TEST_F(ShareTest, ThePressSharesTheTextWithTheStoreLinkOnceAtATime) {
    enter("MainMenu");
    frames(1);
    button->click();
    EXPECT_EQ(sharedTexts, std::vector<std::string>{"Glebarrow\n\nhttps://store.example/this-game"});
    auto& desktop = static_cast<DesktopDevice&>(platform->device());
    EXPECT_EQ(desktop.clipboard(), "Glebarrow\n\nhttps://store.example/this-game");
    // The processing flag is cleared during a frame, not inside the click.
    frames(1);
    EXPECT_FALSE(share->isProcessing) << "the desktop keeps the focus, so the share is over";

    // On a phone the share sheet takes the focus: presses wait until it is back.
    engine.appFocus(false);
    button->click();
    button->click();
    frames(5);
    EXPECT_TRUE(share->isProcessing);
    // The first press without focus starts a share and the second is dropped: 1 + 1 = 2.
    EXPECT_EQ(sharedTexts.size(), 2u);
    engine.appFocus(true);
    frames(1);
    EXPECT_FALSE(share->isProcessing);
    button->click();
    EXPECT_EQ(sharedTexts.size(), 3u);
}

TEST_F(ShareTest, ASettingOfItsOwnWinsOverTheStorePage) {
    // Both links are given, so the result shows which one is preferred and not merely which one
    // exists.
    settings::loadText(R"({"store": {"rate": "https://store.example/a"}, "share": {"link": "https://s.example/b"}})");
    EXPECT_EQ(share::shareText(share::storeLink()), "Glebarrow\n\nhttps://s.example/b");
}

}  // namespace
}  // namespace glb::test
