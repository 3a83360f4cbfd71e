// SHAREIT: a share button. Pressing it hands the device a short text about the
// game with the link to its store page (a send intent through the share sheet
// on a phone; the clipboard and a notice on the desktop). One share at a time:
// a press while one is under way is ignored until the app has its focus back.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "engine/ui/widgets.h"

namespace glb {

namespace share {
inline constexpr const char* kSubject = "Glebarrow";
inline constexpr const char* kChooserTitle = "Share your high score";
// The store link: setting share.link, else this game's store page (store.rate).
std::string storeLink();
// "Glebarrow", a blank line, then the link.
std::string shareText(const std::string& link);
}  // namespace share

class ShareButton : public Behaviour {
public:
    Ref<Button> shareButton;
    bool isFocus = true;        // the app has the focus now
    bool isProcessing = false;  // a share is under way

    static void describe(Schema<ShareButton>& s);

    void onStart() override;
    void onAppFocus(bool focused) override { isFocus = focused; }
    // The button's listener (also bound as an operation).
    void shareText();

private:
    Routine shareRoutine();
};

}  // namespace glb
