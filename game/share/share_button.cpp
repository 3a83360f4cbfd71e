/*
 * Connects a button to the device's share function and blocks further presses while a share runs.
 * The listener calls shareText, which starts a routine that fills the request, hands it over and
 * then waits on isFocus, the flag that onAppFocus updates.
 */
#include "game/share/share_button.h"

#include "engine/service/settings.h"
#include "platform/platform_system.h"

namespace glb {

namespace share {

std::string storeLink() {
    std::string link = settings::getString("share", "link");
    return link.empty() ? settings::getString("store", "rate") : link;
}

std::string shareText(const std::string& link) { return std::string(kSubject) + "\n\n" + link; }

}  // namespace share

void ShareButton::onStart() {
    Button* button = shareButton.get();
    if (!checkRef(&shareButton, button != nullptr)) return;
    // The listener holds a Ref, not a bare pointer, so a press after this component is gone does
    // nothing.
    Ref<ShareButton> self(this);
    button->addListener([self] {
        if (ShareButton* s = self.get()) s->shareText();
    });
}

void ShareButton::shareText() {
    if (isProcessing) return;
    startRoutine(shareRoutine());
}

Routine ShareButton::shareRoutine() {
    isProcessing = true;
    ShareRequest request;
    request.subject = share::kSubject;
    request.text = share::shareText(share::storeLink());
    request.chooserTitle = share::kChooserTitle;
    platform::device().share(request);
    // The busy flag is cleared after this wait, so a press during it returns early in shareText.
    co_await until([this] { return isFocus; });
    isProcessing = false;
}

void ShareButton::describe(Schema<ShareButton>& s) {
    s.field("shareButton", &ShareButton::shareButton).required()
        .field("isFocus", &ShareButton::isFocus)
        .field("isProcessing", &ShareButton::isProcessing)
        .op("ShareText", &ShareButton::shareText);
}

}  // namespace glb
