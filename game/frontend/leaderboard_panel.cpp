/*
 * Sends the stored score to the leaderboard service and draws the answer. Each frame
 * LeaderboardPanel copies the score from the prefs and the name from the input field; save() sends
 * those copies, and received() later turns the answer into rows_. Drawing depends on two things:
 * the gameover pref must hold kPanelOpen, and state picks the score line or the list.
 * LeaderboardWindow shows the surrounding window and moves the panel to the score line, while
 * ScoreText mirrors the same score pref on a text.
 */
#include "game/frontend/leaderboard_panel.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/screen.h"
#include "engine/service/settings.h"
#include "game/ads/ads_manager.h"
#include "game/core/keys.h"
#include "game/core/prefs.h"
#include "game/frontend/hub_refs.h"
#include "platform/platform_system.h"
#include "services/leaderboard/common/names.h"

namespace glb {

namespace leaderboard_panel {

std::string writeAddress() {
    // A variable set to an empty string counts as unset and falls through to the setting.
    if (const char* env = std::getenv(kWriteAddressVariable); env && *env) return env;
    return settings::getString("leaderboard", "write");
}

std::string readAddress() { return settings::getString("leaderboard", "read"); }

std::string boardName() {
    std::string read = readAddress();
    while (!read.empty() && read.back() == '/') read.pop_back();
    // For "host/abc/" the loop above leaves "host/abc", the slash is found at 4 and the name is
    // "abc".
    const std::size_t slash = read.rfind('/');
    // "http://host" alone has no board segment.
    if (slash == std::string::npos || slash < 2 || read[slash - 1] == '/') return "(unnamed board)";
    return read.substr(slash + 1);
}

WebOptions requestOptions() {
    WebOptions o;
    o.connectTimeout = std::chrono::milliseconds(3000);
    o.readTimeout = std::chrono::milliseconds(4000);
    o.totalTimeout = std::chrono::milliseconds(8000);
    o.maxBytes = 256 * 1024;
    return o;
}

std::vector<leaderboard::BoardRow> drawableRows(const std::string& response) {
    std::vector<leaderboard::BoardRow> rows = leaderboard::parseBoard(response).rows;
    std::erase_if(rows, [](const leaderboard::BoardRow& r) {
        // The empty test is needed because all_of is true for an empty range. "120" stays; "-5"
        // and "1.5" go. Ranks are counted after this step, so a dropped row leaves no gap in them.
        return r.score.empty() ||
               !std::all_of(r.score.begin(), r.score.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
    return rows;
}

namespace {
constexpr float kRowGap = 4;  // the GUI's spacing between stacked items

std::string rankText(std::size_t i) { return std::to_string(i + 1) + "."; }
}  // namespace

ListLayout layOutList(const std::vector<leaderboard::BoardRow>& rows, float width, float top, float bottom,
                      int headerFont, const std::function<float(std::string_view, int)>& textWidth,
                      const std::function<float(int)>& lineHeight) {
    const std::size_t count = std::min(rows.size(), kShownRows);
    struct Columns {
        float rank = 0, name = 0, score = 0, gap = 0, line = 0;
    };
    auto columnsAt = [&](int size) {
        Columns c;
        // The last rank stands for the whole column: with 10 rows "10." is measured. The zero case
        // keeps count - 1 from wrapping round, as count is unsigned.
        c.rank = textWidth(rankText(count == 0 ? 0 : count - 1), size);
        for (std::size_t i = 0; i < count; ++i) {
            c.name = std::max(c.name, textWidth(rows[i].name, size));
            c.score = std::max(c.score, textWidth(rows[i].score, size));
        }
        c.gap = std::max(4.f, 0.5f * static_cast<float>(size));
        c.line = lineHeight(size);
        return c;
    };
    auto fits = [&](const Columns& c) {
        const float across = c.rank + c.name + c.score + 2 * c.gap;
        // There is one gap fewer than there are rows: 10 rows with a line height of 20 need 10 *
        // 24 - 4 = 236 pixels below top.
        const float down = static_cast<float>(count) * (c.line + kRowGap) - kRowGap;
        return across <= width && top + down <= bottom;
    };
    ListLayout out;
    out.fontSize = std::max(headerFont, kSmallestRowFont);
    // Sizes are tried downwards one at a time and measured again at each, so the first that fits
    // is the largest. At kSmallestRowFont the loop stops even if the rows still do not fit.
    Columns c = columnsAt(out.fontSize);
    while (out.fontSize > kSmallestRowFont && !fits(c)) c = columnsAt(--out.fontSize);
    for (std::size_t i = 0; i < count; ++i) {
        const float y = top + static_cast<float>(i) * (c.line + kRowGap);
        RowCells r;
        r.rank = {0, y, c.rank, c.line};
        // The score column is as wide as the widest score and ends at the
        // area's right edge; the name takes what is left between.
        r.score = {width - c.score, y, c.score, c.line};
        const float nameX = c.rank + c.gap;
        // With width 700, rank 30, gap 20 and score 100, the score starts at 600 and the name at
        // 50, which leaves the name 530. The floor of 0 matters when even the smallest font is too
        // wide and the columns would overlap.
        r.name = {nameX, y, std::max(0.f, r.score.x - c.gap - nameX), c.line};
        out.rows.push_back(r);
    }
    return out;
}

}  // namespace leaderboard_panel

namespace lp = leaderboard_panel;

// -- ScoreText -------------------------------------------------------------------

void ScoreText::refresh() {
    if (Text* t = object().getComponent<Text>()) t->setText(std::to_string(prefs::get(keys::Completedscore)));
}

void ScoreText::describe(Schema<ScoreText>&) {}

// -- LeaderboardPanel --------------------------------------------------------------

void LeaderboardPanel::onCreate() {
    // Both addresses are read once here, so a setting changed later does not reach save() until
    // the panel is created again.
    privateUrl_ = lp::writeAddress();
    publicUrl_ = lp::readAddress();
}

void LeaderboardPanel::onStart() {
    hide(loadingBackdrop);
    hide(loadingCup);
    // Only a missing score is set to 0; a stored one, even 0, is left alone.
    if (!prefs::has(keys::Completedscore)) prefs::set(keys::Completedscore, 0);
}

// Replaces an empty name with the default in both the member and the pref, so that save() and the
// prefs agree. The input field's own text is not touched.
void LeaderboardPanel::keepName() {
    if (!playerName_.empty()) return;
    playerName_ = std::string(leaderboard::kDefaultName);
    prefs::set(keys::savename, playerName_);
    playerName_ = prefs::get(keys::savename);
}

void LeaderboardPanel::onFrame() {
    // save() sends this copy, not the pref, so the score sent is the one seen at the latest frame.
    totalScore_ = prefs::get(keys::Completedscore);
    if (InputField* field = nameInput.get()) {
        field->setCharacterLimit(static_cast<int>(leaderboard::kMaxNameCharacters));
        // The field overrides the stored name every frame, so clearing it empties the name until
        // keepName() below puts the default in. Without a field the member keeps its last value.
        playerName_ = field->text();
        prefs::set(keys::savename, playerName_);
        playerName_ = prefs::get(keys::savename);
    } else {
        checkRef(&nameInput, false);
    }
    keepName();
}

void LeaderboardPanel::save() {
    // Set before the address is checked, so the list view opens even when nothing can be sent.
    prefs::set(keys::gameover, lp::kPanelOpen);
    if (privateUrl_.empty()) {
        // The log names the board through boardName(), which uses the read address; privateUrl_
        // must stay out of the message because it carries the write code.
        logWarning("leaderboard: no write address for board " + lp::boardName() + " (setting leaderboard.write or " +
                   lp::kWriteAddressVariable + "); the score is not sent");
        // Rows of an earlier answer would otherwise be drawn as if they belonged to this save;
        // with none, onGui() shows the loading text.
        highScores_.clear();
        rows_.clear();
    } else {
        logInfo("leaderboard: sending " + std::to_string(totalScore_) + " to board " + lp::boardName());
        const std::string url = leaderboard::addRequestUrl(privateUrl_, playerName_, totalScore_);
        // The callback holds a Ref instead of a bare this, so an answer that finds the panel gone
        // is dropped.
        Ref<LeaderboardPanel> self(this);
        // The id is known only once get() has returned, after the callback was built. Sharing it
        // through a pointer lets the callback read the value assigned afterwards.
        auto id = std::make_shared<WebRequestId>(0);
        *id = platform::web().get(url, lp::requestOptions(), [self, id](const std::string& text) {
            if (LeaderboardPanel* p = self.get()) p->received(*id, text);
        });
        inFlight_.push_back(*id);
    }
    state = PanelState::Leaderboard;
    hub::click();
    AdController& ads = AdController::instance();
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.hideBanner(AdController::Slot::TopLeft);
    ads.hideBanner(AdController::Slot::BottomCentre);
    ads.hideBanner(AdController::Slot::Medium);
}

// Takes the request off the in-flight list first, so onDestroy() does not cancel one already
// answered. A text without drawable rows empties rows_ and brings the loading text back.
void LeaderboardPanel::received(WebRequestId id, const std::string& text) {
    std::erase(inFlight_, id);
    // Whichever answer comes last stays.
    highScores_ = text;
    rows_ = lp::drawableRows(text);
}

// Closing works through the gameover pref, which stops onGui(). The rows and any request in flight
// are kept, so an answer can still arrive while the list is closed.
void LeaderboardPanel::back() {
    prefs::set(keys::gameover, lp::kPanelClosed);
    hide(loadingBackdrop);
    hide(loadingCup);
    AdController& ads = AdController::instance();
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.showBanner(AdController::Slot::TopLeft);
    ads.hideBanner(AdController::Slot::BottomLeft);
    ads.showBanner(AdController::Slot::Medium);
}

void LeaderboardPanel::onGui() {
    // The pref, not state, decides whether anything is drawn. In the Waiting and Running states an
    // open panel draws an empty area.
    if (prefs::get(keys::gameover) != lp::kPanelOpen) return;
    keepName();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    Gui::beginArea({w * 0.031f, h * 0.19f, w * 0.55f, h});
    Gui::beginVertical();
    // The font follows the screen width by integer division: 1280 / 28 gives 45.
    guiStyle_.fontSize = Screen::width() / 28;
    guiStyle_.color = Color::yellow();
    if (state == PanelState::EnterScore) {
        Gui::label(std::string(lp::kHeader) + std::to_string(prefs::get(keys::Completedscore)), guiStyle_);
    } else if (state == PanelState::Leaderboard) {
        // This label has to come before drawRows(), which leaves exactly one header line free at
        // the top.
        Gui::label(lp::kHeader, guiStyle_);
        show(loadingBackdrop);
        show(loadingCup);
        if (rows_.empty()) {
            Gui::label(lp::kLoading, guiStyle_);
        } else {
            // The height is what remains under the area's top edge: 0.81 of the screen, about 583
            // pixels of 720.
            drawRows(w * 0.55f, h - h * 0.19f);
        }
    }
    Gui::endVertical();
    Gui::endArea();
}

void LeaderboardPanel::drawRows(float width, float height) {
    const GuiContext* gui = GuiContext::current();
    if (!gui) return;
    // The lambdas keep the bare context pointer, which is fine because layOutList() uses them only
    // during the call.
    auto textWidth = [gui](std::string_view t, int size) { return gui->measure(t, size).x; };
    // "Ag" has both a tall letter and a descender, so it stands for a full line.
    auto lineHeight = [gui](int size) { return gui->measure("Ag", size).y; };
    // Below the header, which the vertical list stacked first.
    const float top = lineHeight(guiStyle_.fontSize) + lp::kRowGap;
    const lp::ListLayout list = lp::layOutList(rows_, width, top, height, guiStyle_.fontSize, textWidth, lineHeight);
    GuiStyle left = guiStyle_;
    left.fontSize = list.fontSize;
    GuiStyle right = left;
    right.alignment = TextAlign::UpperRight;
    // The layout may hold fewer rows than rows_, but it takes them from the front, so index i
    // means the same entry in both.
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        const lp::RowCells& cells = list.rows[i];
        Gui::label(cells.rank, std::to_string(i + 1) + ".", right);
        Gui::label(cells.name, rows_[i].name, left);
        Gui::label(cells.score, rows_[i].score, right);
    }
}

void LeaderboardPanel::onDestroy() {
    // Cancels what is still unanswered, as nobody is left to receive it.
    for (WebRequestId id : inFlight_) platform::web().cancel(id);
    inFlight_.clear();
}

void LeaderboardPanel::describe(Schema<LeaderboardPanel>& s) {
    // The strings are the names seen from outside and differ from the members. Two operations,
    // savebtn and savebtnLeaderboard, lead to the same save().
    s.field("playername", &LeaderboardPanel::sceneDefaultName)
        .field("bgload", &LeaderboardPanel::loadingBackdrop).required()
        .field("bgloadcup", &LeaderboardPanel::loadingCup).required()
        .field("maininput", &LeaderboardPanel::nameInput).required()
        .field("gs", &LeaderboardPanel::state,
               {{"waiting", PanelState::Waiting}, {"running", PanelState::Running},
                {"enterscore", PanelState::EnterScore}, {"leaderboard", PanelState::Leaderboard}})
        .op("savebtn", &LeaderboardPanel::save)
        .op("savebtnLeaderboard", &LeaderboardPanel::save)
        .op("getsignin", &LeaderboardPanel::signIn)
        .op("backedbtn", &LeaderboardPanel::back);
}

void LeaderboardWindow::onStart() {
    // The pref outlives the panel's scene, so it can still say open here.
    if (prefs::get(keys::gameover) == lp::kPanelOpen) show(window);
}

void LeaderboardWindow::open() {
    hub::click();
    show(window);
    if (LeaderboardPanel* p = panel.get()) p->signIn();
}

void LeaderboardWindow::close() {
    hub::click();
    hide(window);
}

void LeaderboardWindow::describe(Schema<LeaderboardWindow>& s) {
    s.field("window", &LeaderboardWindow::window).required()
        .field("panel", &LeaderboardWindow::panel)
        .op("open", &LeaderboardWindow::open)
        .op("close", &LeaderboardWindow::close);
}

void registerLeaderboardTypes() {
    Registry& r = Registry::global();
    r.add<LeaderboardWindow>("LeaderboardWindow");
    r.add<ScoreText>("ACHI");
    r.add<LeaderboardPanel>("LeaderBoardSample");
}

}  // namespace glb
