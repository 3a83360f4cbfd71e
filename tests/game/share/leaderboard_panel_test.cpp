// The leaderboard panel against the real service on 127.0.0.1 (and against
// small servers that stall or misbehave): what it sends, what it draws, and
// that the frame never waits for the network.
#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include "game/frontend/leaderboard_panel.h"
#include "tests/game/menu/menu_fixture.h"
#include "tests/game/share/frame_budget.h"
#include "tests/services/leaderboard/harness.h"

namespace glb::test {
namespace {

using namespace std::chrono_literals;
namespace lbt = leaderboard::testing;

constexpr const char* kCode = "test-write-code-0123456789";

bool isShownObject(SceneObject* o) { return o && o->activeSelf(); }

// A server of our own on a free port: it answers every GET with `handler`.
class OddServer {
public:
    explicit OddServer(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
        server_.Get(".*", std::move(handler));
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~OddServer() {
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

class LeaderboardPanelTest : public MenuTest {
protected:
    LeaderboardPanelTest() {
        sceneFor("MainMenu", [this](Scene& s) {
            SceneObject& canvas = s.createObject("Canvas");
            canvas.addComponent<Canvas>();
            SceneObject& input = s.createObject("Name", &canvas);
            field = input.addComponent<InputField>();
            bgload = &s.createObject("Backdrop", &canvas);
            bgloadcup = &s.createObject("Cup", &canvas);
            SceneObject& o = s.createObject("Leaderboard");
            panel = o.addComponent<LeaderboardPanel>();
            panel->nameInput.reset(field);
            panel->loadingBackdrop.reset(bgload);
            panel->loadingCup.reset(bgloadcup);
        });
    }

    // The settings of a board served at `port`.
    void pointAt(int port) {
        const std::string base = "http://127.0.0.1:" + std::to_string(port);
        settings::loadText(nlohmann::json{{"leaderboard", {{"write", base + "/" + kCode}, {"read", base + "/glebarrow"}}}}
                               .dump());
    }

    // Runs frames (each timed) until `done` holds or `limit` of real time passed.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < end) {
            timedFrame();
            if (done()) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    void timedFrame() { worstFrameUs = std::max(worstFrameUs, frameCostUs([this] { frames(1); })); }

    // The texts of the last GUI pass's labels.
    std::vector<std::string> labels() {
        std::vector<std::string> out;
        for (const GuiItem& i : Gui::lastPass())
            if (i.kind == GuiItemKind::Label) out.push_back(i.text);
        return out;
    }
    bool showsLoading() {
        const auto l = labels();
        return std::find(l.begin(), l.end(), leaderboard_panel::kLoading) != l.end();
    }

    void saveWithName(const std::string& name) {
        field->setText(name);
        frames(1);
        panel->save();
    }

    InputField* field = nullptr;
    SceneObject* bgload = nullptr;
    SceneObject* bgloadcup = nullptr;
    LeaderboardPanel* panel = nullptr;
    double worstFrameUs = 0;
};

TEST_F(LeaderboardPanelTest, NamesArriveAtTheServiceAsTypedInOneSegment) {
    lbt::TempDir dir;
    lbt::Service service(dir.path(), kCode, {"--db", (dir.path() / "board.sqlite").string(), "--rate", "0"});
    ASSERT_TRUE(service.ready()) << service.log();
    pointAt(service.port());
    std::string traced;
    trace::setSink([&](std::string_view event, const TraceFields& fields) {
        traced += std::string(event) + " ";
        for (const TraceField& f : fields)
            if (auto* text = std::get_if<std::string>(&f.value)) traced += *text + " ";
    });
    enter("MainMenu");

    struct Case {
        std::string typed;
        std::string stored;
        int score;
    };
    const Case cases[] = {
        {"", "vesk", 7},                                             // the empty field sends the default name
        {"abcdefghijklmnopqrst", "abcdefghijklmno", 11},             // 20 typed characters, 15 kept
        {"a/b|c d", "a/b|c d", 13},                                  // reserved characters stay in the name
        {"Ærø Åsa ñandú", "Ærø Åsa ñandú", 17},                      // letters beyond ASCII, two bytes each
        {"ŻółćŻółćŻółćŻółćŻół", "ŻółćŻółćŻółćŻół", 19},               // cut by letters, never inside one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        prefs::set(keys::Completedscore, c.score);
        saveWithName(c.typed);
        EXPECT_EQ(prefs::get(keys::savename), c.stored);
        ASSERT_TRUE(runUntil([&] { return panel->requestsInFlight() == 0; })) << service.log();
        // The service kept exactly this name with this score (it refuses a
        // path with more or fewer segments, so a stray "/" would show here).
        const auto board = nlohmann::json::parse(service.get("/glebarrow/json").body);
        bool found = false;
        for (const auto& e : board)
            if (e["name"] == c.stored && e["score"] == c.score) found = true;
        EXPECT_TRUE(found) << board.dump();
        // ... and the panel draws the list it answered.
        EXPECT_FALSE(showsLoading());
        EXPECT_TRUE(isShownObject(bgload));
    }
    const auto l = labels();
    EXPECT_NE(std::find(l.begin(), l.end(), "vesk"), l.end());
    EXPECT_NE(std::find(l.begin(), l.end(), "a/b¦c d"), l.end()) << "the list writes a name's bar as a broken bar";
    EXPECT_LT(worstFrameUs, 2000);
    // The write code is nowhere in the log; the board's public name is.
    EXPECT_FALSE(log.contains(kCode));
    EXPECT_TRUE(log.contains("board glebarrow"));
    EXPECT_FALSE(traced.find(kCode) != std::string::npos);
}

TEST_F(LeaderboardPanelTest, DrawsOnlyWhileOpenAndTheScoreLineHasNoSpace) {
    pointAt(lbt::freePort());
    prefs::set(keys::Completedscore, 42);
    enter("MainMenu");
    panel->signIn();
    prefs::set(keys::gameover, 0);
    frames(2);
    EXPECT_TRUE(Gui::lastPass().empty()) << "nothing is drawn with the panel closed";
    prefs::set(keys::gameover, 10);
    frames(1);
    EXPECT_EQ(labels(), std::vector<std::string>{"Toper of the Games are:42"});
    // The leaderboard state draws nothing either once closed.
    panel->save();
    panel->back();
    frames(1);
    EXPECT_EQ(prefs::get(keys::gameover), 0);
    EXPECT_TRUE(Gui::lastPass().empty());
    EXPECT_FALSE(isShownObject(bgload));
}

// Services that fail in every way a network can: the frame goes on, the list
// shows the loading text, nothing crashes.
TEST_F(LeaderboardPanelTest, AFailingServiceNeverHoldsTheFrameAndShowsTheLoadingText) {
    std::mutex m;
    std::condition_variable release;
    bool released = false;
    std::atomic<int> hits{0};
    const std::string big(10 * 1024 * 1024, 'x');
    std::string garbage(4096, '\0');
    std::mt19937 random(7);
    for (char& c : garbage) c = static_cast<char>(random());

    struct Case {
        const char* what;
        std::function<void(const httplib::Request&, httplib::Response&)> answer;
    };
    const Case cases[] = {
        {"stalls", [&](const httplib::Request&, httplib::Response& res) {
             ++hits;
             std::unique_lock lock(m);
             release.wait_for(lock, 20s, [&] { return released; });
             res.set_content("late|1\n", "text/plain");
         }},
        {"500", [&](const httplib::Request&, httplib::Response& res) {
             ++hits;
             res.status = 500;
             res.set_content("vesk|1\n", "text/plain");
         }},
        {"garbage", [&](const httplib::Request&, httplib::Response& res) {
             ++hits;
             res.set_content(garbage, "application/octet-stream");
         }},
        {"10 MB", [&](const httplib::Request&, httplib::Response& res) {
             ++hits;
             res.set_content(big, "text/plain");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OddServer server(c.answer);
        pointAt(server.port());
        hits = 0;
        worstFrameUs = 0;
        enter("MainMenu");
        saveWithName("kim");
        // Until the answer came (or for a second of a stalled one).
        const bool answered = runUntil([&] { return panel->requestsInFlight() == 0; }, 1000ms);
        EXPECT_EQ(answered, std::string(c.what) != "stalls");
        EXPECT_EQ(hits.load(), 1);
        EXPECT_TRUE(showsLoading());
        EXPECT_TRUE(isShownObject(bgload));
        EXPECT_LT(worstFrameUs, 2000);
        {
            std::lock_guard lock(m);
            released = true;
        }
        release.notify_all();
    }
}

TEST_F(LeaderboardPanelTest, WithoutANetworkOrAnAddressItShowsTheLoadingText) {
    for (bool configured : {true, false}) {
        SCOPED_TRACE(configured ? "nothing listening" : "no write address");
        if (configured)
            pointAt(lbt::freePort());
        else
            settings::loadText(R"({"leaderboard": {"read": "http://127.0.0.1:1/glebarrow"}})");
        enter("MainMenu");
        saveWithName("kim");
        runUntil([&] { return panel->requestsInFlight() == 0; });
        frames(1);
        EXPECT_TRUE(showsLoading());
        EXPECT_LT(worstFrameUs, 2000);
    }
}

// The list drawn from a board of twelve: at every landscape shape the best ten
// rows read as rank, name and score columns, each text inside its cell and on
// the screen, the scores right-aligned on one edge, the rows below the header
// and clear of each other.
TEST_F(LeaderboardPanelTest, ListRowsFitEveryLandscapeScreenInThreeColumns) {
    std::string body;
    for (int i = 0; i < 12; ++i)
        body += (i == 0 ? std::string("WWWWWWWWWWWWWWW") : "pilot" + std::to_string(i)) + "|" +
                std::to_string(i == 0 ? 999999999 : 1000 - i) + "\n";
    OddServer server([&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "text/plain"); });
    pointAt(server.port());
    const std::pair<int, int> sizes[] = {{1024, 768}, {1280, 720}, {1920, 1080}, {2400, 1080}, {2560, 1080}};
    for (auto [w, h] : sizes) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Screen::setSize(w, h);
        enter("MainMenu");
        saveWithName("kim");
        ASSERT_TRUE(runUntil([&] { return panel->requestsInFlight() == 0; }));
        frames(1);
        std::vector<GuiItem> items;
        for (const GuiItem& i : Gui::lastPass())
            if (i.kind == GuiItemKind::Label) items.push_back(i);
        ASSERT_EQ(items.size(), 1u + 3 * leaderboard_panel::kShownRows);
        const Rect header = items[0].rect;
        const GuiContext* gui = GuiContext::current();
        float previousBottom = header.yMax();
        for (std::size_t r = 0; r < leaderboard_panel::kShownRows; ++r) {
            const GuiItem& rank = items[1 + 3 * r];
            const GuiItem& name = items[2 + 3 * r];
            const GuiItem& score = items[3 + 3 * r];
            EXPECT_EQ(rank.text, std::to_string(r + 1) + ".");
            EXPECT_EQ(name.text, r == 0 ? "WWWWWWWWWWWWWWW" : "pilot" + std::to_string(r));
            EXPECT_EQ(score.style.alignment, TextAlign::UpperRight);
            EXPECT_LE(rank.rect.xMax(), name.rect.xMin()) << "row " << r;
            EXPECT_LE(name.rect.xMax(), score.rect.xMin()) << "row " << r;
            EXPECT_NEAR(score.rect.xMax(), items[3].rect.xMax(), 0.5) << "the scores end on one edge";
            for (const GuiItem* cell : {&rank, &name, &score}) {
                EXPECT_LE(gui->measure(cell->text, cell->style.fontSize).x, cell->rect.width + 0.5f)
                    << cell->text << " overflows its column";
                EXPECT_GE(cell->rect.xMin(), 0);
                EXPECT_LE(cell->rect.xMax(), w);
                EXPECT_LE(cell->rect.yMax(), h) << cell->text << " is below the screen";
            }
            EXPECT_GE(rank.rect.yMin(), previousBottom) << "row " << r << " overlaps the one above";
            previousBottom = rank.rect.yMax();
        }
    }
}

TEST(LeaderboardRows, KeepTheHeaderFontWhileTheRowsFitAndShrinkOnlyToFit) {
    // Every character is half the size wide, a line 1.2 x the size high.
    auto width = [](std::string_view t, int size) { return 0.5f * static_cast<float>(size * t.size()); };
    auto line = [](int size) { return 1.2f * static_cast<float>(size); };
    const std::vector<leaderboard::BoardRow> three{{"ann", "12"}, {"bob", "7"}, {"cy", "3"}};
    struct Case {
        const char* what;
        float width, bottom;
        int font;
    };
    const Case cases[] = {
        {"room to spare", 400, 400, 20},
        {"too narrow", 80, 400, 17},    // rank, name, score and two gaps: 4.5 x size <= 80
        {"too short", 400, 80, 14},     // 20 px down, then three lines: 20 + 3.6 x size + 8 <= 80
        {"far too short", 400, 40, 12},  // nothing fits: the smallest size
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto list = leaderboard_panel::layOutList(three, c.width, 20, c.bottom, 20, width, line);
        EXPECT_EQ(list.fontSize, c.font);
        ASSERT_EQ(list.rows.size(), 3u);
        EXPECT_FLOAT_EQ(list.rows[2].score.xMax(), c.width);
    }
}

TEST(LeaderboardRows, OnlyLinesWithANameAndADecimalScoreAreDrawn) {
    const auto rows = leaderboard_panel::drawableRows("ann|12\nbob|x1\n|\njoe|3|extra\n\nlonely\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "ann");
    EXPECT_EQ(rows[1].name, "joe");
    EXPECT_EQ(rows[1].score, "3");
}

}  // namespace
}  // namespace glb::test
