// The canvas widgets: graphics (Image, Text) and the controls that take
// pointer events (Button, Toggle, Slider, Scrollbar, InputField,
// EventTrigger). They are laid out, routed and drawn by the UI subsystem; see
// ui_rect.h for the layout and pointer.h for the routing.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/core/value.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "engine/ui/pointer.h"
#include "engine/ui/ui_rect.h"

namespace glb {

// Runs each binding; a binding to an operation that takes an argument and
// carries none gets `value` (a slider's float, a toggle's bool, a field's text).
void invokeBindings(const std::vector<OpBinding>& bindings, const OpArg& value = {});

// Whether every CanvasGroup above (and on) the object lets it be used.
bool groupsAllowInteraction(const SceneObject& object);

// -- graphics ---------------------------------------------------------------------

// Something drawn in a rect: its colour (with alpha) and whether it can be hit.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    static void describe(Schema<Graphic>& s);
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    Asset<Texture> texture;  // none: a plain rectangle of `color`
    // None draws the whole image; the others draw the part fillAmount gives.
    FillMethod fillMethod = FillMethod::None;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: where
    // the sweep starts, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keep the texture's width:height inside the rect (centred).
    bool preserveAspect = false;

    static void describe(Schema<Image>& s);

    float fillAmount() const { return fillAmount_; }
    // Kept within 0..1.
    void setFillAmount(float f);

private:
    float fillAmount_ = 1;
};

enum class TextAlign {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
// Scene-file names: "upper-left", "upper-center", ..., "lower-right".
std::string_view textAlignName(TextAlign a);

class Text : public Graphic {
public:
    // The script runner's text expectation reads this field by the name "text".
    std::string text;
    int fontSize = 14;  // canvas units
    bool bold = false;
    TextAlign alignment = TextAlign::UpperLeft;
    // Lines wrap at the rect's width.
    bool wrap = true;
    // Shrink (down to minSize) or grow (up to maxSize) to fit the rect.
    bool bestFit = false;
    int minSize = 10;
    int maxSize = 40;

    Text() { color = Color{0.196f, 0.196f, 0.196f, 1}; }
    static void describe(Schema<Text>& s);
    void setText(std::string t) { text = std::move(t); }
};

// -- controls ---------------------------------------------------------------------

// A control's base: the interactable flag and, while CanvasGroups allow it,
// whether it can be used now.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    // The image tinted by state (none: the Image on this object).
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::white();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    static void describe(Schema<Selectable>& s);

    bool isInteractable() const;
    bool pressed() const { return pressed_; }
    // The tint the target graphic is drawn with now.
    Color tint() const;
    Graphic* graphic() const;

protected:
    bool pressed_ = false;
};

class Button : public Selectable {
public:
    std::vector<OpBinding> onClick;

    static void describe(Schema<Button>& s);

    // Listeners from code, run after the bindings.
    void addListener(std::function<void()> fn) { listeners_.push_back(std::move(fn)); }
    // Runs the click (bindings and listeners) when interactable.
    void click();

    bool handlesPointer(PointerEventType t) const override;
    void onPointer(PointerEventType t, const PointerEvent& e) override;

private:
    std::vector<std::function<void()>> listeners_;
};

class Toggle : public Selectable {
public:
    // Shown while on.
    Ref<SceneObject> checkmark;
    std::vector<OpBinding> onValueChanged;  // gets the new state

    static void describe(Schema<Toggle>& s);

    bool isOn() const { return isOn_; }
    // Runs onValueChanged when the state changes (and `notify`).
    void setIsOn(bool on, bool notify = true);
    void addListener(std::function<void(bool)> fn) { listeners_.push_back(std::move(fn)); }

    bool handlesPointer(PointerEventType t) const override;
    void onPointer(PointerEventType t, const PointerEvent& e) override;

private:
    bool isOn_ = true;
    std::vector<std::function<void(bool)>> listeners_;
};

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SlideDirection direction = SlideDirection::LeftToRight;
    // Optional: the fill's right (or top) anchor and the handle's anchors
    // follow the value.
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    std::vector<OpBinding> onValueChanged;  // gets the value as a float

    static void describe(Schema<Slider>& s);

    float value() const { return value_; }
    // Clamped to min..max (rounded when wholeNumbers); onValueChanged runs
    // when the value changes (and `notify`).
    void setValue(float v, bool notify = true);
    // 0..1 along the range.
    float normalizedValue() const;
    void setNormalizedValue(float t, bool notify = true);
    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    // Sets the fill's and the handle's anchors from the value (the UI
    // subsystem calls it before laying the slider's children out).
    void syncVisuals();

    bool handlesPointer(PointerEventType t) const override;
    void onPointer(PointerEventType t, const PointerEvent& e) override;

private:
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

class Scrollbar : public Selectable {
public:
    SlideDirection direction = SlideDirection::LeftToRight;
    // The handle's length as a share of the bar, 0..1.
    float size = 0.2f;
    // 0 (or 1) moves freely; otherwise the value snaps to that many steps.
    int numberOfSteps = 0;
    Ref<UiRect> handleRect;
    std::vector<OpBinding> onValueChanged;  // gets the value as a float

    static void describe(Schema<Scrollbar>& s);

    float value() const { return value_; }
    void setValue(float v, bool notify = true);
    void addListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
    // Sets the handle's anchors from the value and size.
    void syncVisuals();

    bool handlesPointer(PointerEventType t) const override;
    void onPointer(PointerEventType t, const PointerEvent& e) override;

private:
    float value_ = 0;
    std::vector<std::function<void(float)>> listeners_;
};

class InputField : public Selectable {
public:
    // Shows the text (kept in step by the UI subsystem).
    Ref<Text> textComponent;
    // Shown while the text is empty.
    Ref<SceneObject> placeholder;
    std::vector<OpBinding> onValueChanged;  // gets the text
    std::vector<OpBinding> onEndEdit;       // gets the text

    static void describe(Schema<InputField>& s);

    const std::string& text() const { return text_; }
    // Cut at the character limit (counted in UTF-8 characters).
    void setText(std::string t, bool notify = true);
    int characterLimit() const { return characterLimit_; }
    // 0 = no limit. A text longer than a new limit is cut.
    void setCharacterLimit(int n);

    bool focused() const { return focused_; }
    // Typing goes to a focused field; ending the edit runs onEndEdit.
    void focus();
    void endEdit();
    // Typed text and backspaces, applied by the UI subsystem to the focused field.
    void type(std::string_view utf8);
    void backspace();

    bool handlesPointer(PointerEventType t) const override;
    void onPointer(PointerEventType t, const PointerEvent& e) override;

private:
    std::string text_;
    int characterLimit_ = 0;
    bool focused_ = false;
};

// Bindings per kind of pointer event, from the scene, plus listeners added at
// run time from code. It handles only the kinds it has entries for, so other
// kinds go on up to its parents.
class EventTrigger : public Component, public PointerHandler {
public:
    std::vector<OpBinding> pointerDown, pointerUp, pointerClick, pointerEnter, pointerExit;
    std::vector<OpBinding> beginDrag, drag, endDrag;

    static void describe(Schema<EventTrigger>& s);

    void addListener(PointerEventType type, std::function<void(const PointerEvent&)> fn);
    const std::vector<OpBinding>& bindings(PointerEventType type) const;

    bool handlesPointer(PointerEventType t) const override;
    void onPointer(PointerEventType t, const PointerEvent& e) override;

private:
    std::vector<OpBinding>& bindingsFor(PointerEventType type);
    struct Listener {
        PointerEventType type;
        std::function<void(const PointerEvent&)> fn;
    };
    std::vector<Listener> listeners_;
};

// The input field that has the keyboard now, if any.
InputField* focusedInputField();

// Cuts UTF-8 text to at most n characters (n <= 0: unchanged).
std::string cutUtf8(std::string_view text, int n);
int utf8Length(std::string_view text);

}  // namespace glb
