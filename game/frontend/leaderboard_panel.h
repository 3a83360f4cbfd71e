// The online leaderboard on the main menu: the running score as a number, and
// the panel that sends the score under the player's name and draws the list
// the service answers.
//
// The service has two addresses, deployment settings: the public read address
// (leaderboard.read) and the private write address (leaderboard.write, or the
// environment variable GLB_LEADERBOARD_WRITE) whose last segment is the
// board's write code. The write address never sits in the repository and never
// reaches a log line or the trace; the log names the board by its public name
// (the last segment of the read address).
//
// A save sends one GET through the device's web client (off the main thread,
// with a timeout); the list arrives a few frames later and is drawn with the
// immediate-mode GUI while "gameover" holds 10. Until a list has arrived, and
// whenever the service failed or answered nothing drawable, the panel shows
// its loading text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/core.h"
#include "engine/math/rect.h"
#include "engine/ui/gui.h"
#include "engine/ui/widgets.h"
#include "platform/device/web.h"
#include "services/leaderboard/common/names.h"
#include "services/leaderboard/common/protocol.h"

namespace glb {

namespace leaderboard_panel {
inline constexpr const char* kHeader = "Toper of the Games are:";
inline constexpr const char* kLoading = "(loading... Check Internet..)";
inline constexpr int kPanelOpen = 10;
inline constexpr int kPanelClosed = 0;
inline constexpr const char* kWriteAddressVariable = "GLB_LEADERBOARD_WRITE";
// The write address: the environment variable, else setting leaderboard.write.
std::string writeAddress();
std::string readAddress();
// The board's public name, for the log: the read address's last segment.
std::string boardName();
// The add request's limits.
WebOptions requestOptions();
// The rows the panel draws from a response: lines of at least two fields whose
// score is plain digits (anything else is not a board entry).
std::vector<leaderboard::BoardRow> drawableRows(const std::string& response);

// The list's rows: the best kShownRows entries, each a rank ("1."), the name
// and the score, right-aligned, in three columns across the panel's area.
inline constexpr std::size_t kShownRows = 10;
inline constexpr int kSmallestRowFont = 12;
struct RowCells {
    Rect rank, name, score;  // area coordinates (top-left origin, pixels)
};
struct ListLayout {
    int fontSize = 0;            // of the rows (the header's, or smaller to fit)
    std::vector<RowCells> rows;  // one per row drawn
};
// Lays out `count` rows in an area `width` wide, starting `top` pixels down
// and ending `bottom` pixels down. The rows take the header's font size
// unless the widest rank, name and score (measured by `textWidth` at a size)
// do not fit across, or the rows do not fit down: then the largest size that
// fits (never below kSmallestRowFont). `lineHeight` gives a line's height at
// a size.
ListLayout layOutList(const std::vector<leaderboard::BoardRow>& rows, float width, float top, float bottom,
                      int headerFont, const std::function<float(std::string_view, int)>& textWidth,
                      const std::function<float(int)>& lineHeight);
}  // namespace leaderboard_panel

// ACHI: shows "Completedscore" as a plain number on its own text.
class ScoreText : public Behaviour {
public:
    static void describe(Schema<ScoreText>& s);
    void onCreate() override { refresh(); }
    void onFrame() override { refresh(); }

private:
    void refresh();
};

// LeaderBoardSample: the leaderboard panel.
class LeaderboardPanel : public Behaviour {
public:
    enum class PanelState { Waiting = 0, Running = 1, EnterScore = 2, Leaderboard = 3 };

    // Kept for scenes ("playername"); nothing reads it.
    std::string sceneDefaultName = std::string(leaderboard::kDefaultName);
    Ref<SceneObject> loadingBackdrop;
    Ref<SceneObject> loadingCup;
    Ref<InputField> nameInput;
    PanelState state = PanelState::Waiting;

    static void describe(Schema<LeaderboardPanel>& s);

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onGui() override;
    void onDestroy() override;

    // savebtn, savebtnLeaderboard: send the score and open the list.
    void save();
    // getsignin: show the score line.
    void signIn() { state = PanelState::EnterScore; }
    // backedbtn: close the list.
    void back();

    const std::string& playerName() const { return playerName_; }
    int totalScore() const { return totalScore_; }
    const std::string& highScores() const { return highScores_; }
    // Requests sent and not answered yet.
    std::size_t requestsInFlight() const { return inFlight_.size(); }

private:
    void keepName();
    // The list's rows in the area (`width` wide, `height` down to the screen's bottom).
    void drawRows(float width, float height);
    void received(WebRequestId id, const std::string& text);

    std::string privateUrl_;
    std::string publicUrl_;
    GuiStyle guiStyle_;
    int totalScore_ = 0;
    std::string playerName_ = std::string(leaderboard::kDefaultName);
    std::string highScores_;
    std::vector<leaderboard::BoardRow> rows_;
    std::vector<WebRequestId> inFlight_;
};

// LeaderboardWindow: the home screen's way in to the panel: shows and hides
// the window that holds the name field and the buttons.
class LeaderboardWindow : public Behaviour {
public:
    Ref<SceneObject> window;
    // Told to show the score line when the window opens.
    Ref<LeaderboardPanel> panel;

    static void describe(Schema<LeaderboardWindow>& s);
    // A list left open when the scene was left is open again, with its window.
    void onStart() override;
    void open();
    void close();
};

void registerLeaderboardTypes();

}  // namespace glb
