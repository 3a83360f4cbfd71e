/*
 * Gives the canvas widgets their behaviour: which fields scenes can set, how pointer events become
 * new values, and who is told about them. For a control, onPointer checks isInteractable before a
 * change and then calls click, setIsOn, setValue or focus. The value setters bring the input into
 * range, store it, and then run the scene bindings through invokeBindings, followed by code
 * listeners where the widget keeps any. Setters registered in the describe methods run no
 * bindings, so writing a value through the schema is silent. Input fields also share g_focused,
 * which lets one field at a time hold the keyboard.
 */
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/math/scalar.h"

namespace glb {

// -- helpers -------------------------------------------------------------------------

void invokeBindings(const std::vector<OpBinding>& bindings, const OpArg& value) {
    // Each binding is settled on its own: one with its own argument keeps it, and one without
    // takes the event's value if its operation wants an argument. With no value passed, as from
    // Button::click, each binding runs just as it was set up.
    for (const OpBinding& b : bindings) {
        if (b.arg.kind() == ArgKind::None && value.kind() != ArgKind::None) {
            // The operation is looked up to learn which kind of argument it takes. If it isn't
            // found or takes none, control falls through to the plain invoke below and the value
            // is dropped.
            auto [type, op] = Registry::global().findOp(b.op);
            if (op && op->arg != ArgKind::None) {
                // The value goes into a copy, so the stored binding stays without an argument and
                // the next event can send its own value.
                OpBinding withValue = b;
                withValue.arg = value;
                // The op takes the value in its own kind.
                switch (op->arg) {
                    // The operation's kind decides, not the sender's: a slider's float bound to an
                    // operation that takes a string is passed on through asString.
                    case ArgKind::Int: withValue.arg.value = value.asInt(); break;
                    case ArgKind::Float: withValue.arg.value = value.asFloat(); break;
                    case ArgKind::Bool: withValue.arg.value = value.asBool(); break;
                    case ArgKind::String: withValue.arg.value = value.asString(); break;
                    case ArgKind::None: break;
                }
                withValue.invoke();
                continue;
            }
        }
        b.invoke();
    }
}

// Walks from the object itself up to the root. One enabled group that isn't interactable is enough
// to block, and no group nearer the object can lift that; disabled groups are passed over.
bool groupsAllowInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* g = o->getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable) return false;
    return true;
}

// Counts the bytes that start a character. UTF-8 continuation bytes look like 10xxxxxx, so masking
// them with 0xC0 leaves 0x80 and they are skipped: é is C3 A9 and counts once. The unit is the
// code point, so a letter followed by a separate combining accent counts as two.
int utf8Length(std::string_view s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Cuts just before the start of character n + 1, so no character is split. With "aéb" (61 C3 A9
// 62) and n = 2, the byte at index 3 starts the third character and the first three bytes, "aé",
// are returned. Text with n characters or fewer comes back whole.
std::string cutUtf8(std::string_view s, int n) {
    if (n <= 0) return std::string(s);
    int count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n) return std::string(s.substr(0, i));
            ++count;
        }
    }
    return std::string(s);
}

namespace {

// Registers the fields inherited from Graphic on the schema of a derived class. Each graphic's
// describe calls it, so the shared names stay the same for all of them.
template <class T>
void describeGraphic(Schema<T>& s) {
    s.field("color", &T::color).field("raycastTarget", &T::raycastTarget);
}

// Does the same for the fields the controls inherit from Selectable. A field added here appears on
// each control whose describe calls it.
template <class T>
void describeSelectable(Schema<T>& s) {
    s.field("interactable", &T::interactable)
        .field("targetGraphic", &T::targetGraphic)
        .field("normalColor", &T::normalColor)
        .field("pressedColor", &T::pressedColor)
        .field("disabledColor", &T::disabledColor);
}

// Shared by Slider and Scrollbar, so both accept the same direction names in scene data.
constexpr std::initializer_list<std::pair<const char*, SlideDirection>> kDirections = {
    {"left-to-right", SlideDirection::LeftToRight},
    {"right-to-left", SlideDirection::RightToLeft},
    {"bottom-to-top", SlideDirection::BottomToTop},
    {"top-to-bottom", SlideDirection::TopToBottom},
};

// 0..1 of a UI-space point along a rect in a slide direction.
float along(Rect r, Vec2 p, SlideDirection d) {
    // Stays 0 for a rect without width or height on the slide axis, which avoids a division by
    // zero. For a rect with x = 100 and width 200, a point at x = 150 gives 0.25 left to right and
    // (300 - 150) / 200 = 0.75 right to left.
    float t = 0;
    switch (d) {
        case SlideDirection::LeftToRight: t = r.width > 0 ? (p.x - r.x) / r.width : 0; break;
        case SlideDirection::RightToLeft: t = r.width > 0 ? (r.xMax() - p.x) / r.width : 0; break;
        case SlideDirection::BottomToTop: t = r.height > 0 ? (p.y - r.y) / r.height : 0; break;
        case SlideDirection::TopToBottom: t = r.height > 0 ? (r.yMax() - p.y) / r.height : 0; break;
    }
    // A drag can leave the rect, so points beyond either end are held at 0 or 1.
    return clamp01(t);
}

bool horizontal(SlideDirection d) { return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft; }
bool reversed(SlideDirection d) { return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom; }

// Sets a child rect's anchors along one axis to lo..hi of its parent.
void setAxisAnchors(UiRect& r, SlideDirection d, float lo, float hi) {
    // A reversed direction mirrors the span, and the ends must swap to keep lo <= hi. A
    // right-to-left fill of 0..0.3 becomes 0.7..1, so it grows from the right edge.
    if (reversed(d)) {
        float a = 1 - hi, b = 1 - lo;
        lo = a;
        hi = b;
    }
    // Only the slide axis is written; the anchors on the other axis keep what the scene gave them.
    if (horizontal(d)) {
        r.anchorMin.x = lo;
        r.anchorMax.x = hi;
    } else {
        r.anchorMin.y = lo;
        r.anchorMax.y = hi;
    }
}

}  // namespace

// -- graphics ------------------------------------------------------------------------

void Graphic::describe(Schema<Graphic>& s) { describeGraphic(s); }

void Image::describe(Schema<Image>& s) {
    // The inherited fields have to be added here too, since this schema is built for Image itself.
    describeGraphic(s);
    s.field("texture", &Image::texture)
        .field("fillMethod", &Image::fillMethod,
               {{"none", FillMethod::None},
                {"horizontal", FillMethod::Horizontal},
                {"vertical", FillMethod::Vertical},
                {"radial360", FillMethod::Radial360}})
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .property<float>(
            "fillAmount", [](const Image& i) { return i.fillAmount(); },
            [](Image& i, const float& f) { i.setFillAmount(f); })
        .field("preserveAspect", &Image::preserveAspect);
}

// NaN is tested first and becomes 0, so fillAmount_ is a number in 0..1 whatever the caller
// passes.
void Image::setFillAmount(float f) { fillAmount_ = std::isnan(f) ? 0.0f : clamp01(f); }

std::string_view textAlignName(TextAlign a) {
    static constexpr const char* kNames[] = {"upper-left",  "upper-center",  "upper-right",
                                             "middle-left", "middle-center", "middle-right",
                                             "lower-left",  "lower-center",  "lower-right"};
    // The enum value is the index, so kNames must keep the order of TextAlign: LowerLeft is 6 and
    // gives "lower-left". A new alignment has to be added in the same place in both, and in the
    // table in Text::describe.
    return kNames[static_cast<int>(a)];
}

void Text::describe(Schema<Text>& s) {
    describeGraphic(s);
    s.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("alignment", &Text::alignment,
               {{"upper-left", TextAlign::UpperLeft},
                {"upper-center", TextAlign::UpperCenter},
                {"upper-right", TextAlign::UpperRight},
                {"middle-left", TextAlign::MiddleLeft},
                {"middle-center", TextAlign::MiddleCenter},
                {"middle-right", TextAlign::MiddleRight},
                {"lower-left", TextAlign::LowerLeft},
                {"lower-center", TextAlign::LowerCenter},
                {"lower-right", TextAlign::LowerRight}})
        .field("wrap", &Text::wrap)
        .field("bestFit", &Text::bestFit)
        .field("minSize", &Text::minSize)
        .field("maxSize", &Text::maxSize);
}

// -- Selectable ----------------------------------------------------------------------

void Selectable::describe(Schema<Selectable>& s) { describeSelectable(s); }

// Worked out afresh on each call, so a change to a CanvasGroup above takes effect at once without
// telling the control.
bool Selectable::isInteractable() const { return interactable && groupsAllowInteraction(object()); }

Color Selectable::tint() const {
    // Disabled wins over pressed: a control switched off while held down shows disabledColor even
    // though pressed_ is still set.
    if (!isInteractable()) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

Graphic* Selectable::graphic() const {
    // An explicit target comes first; without one, the Graphic on the control's own object is
    // used. The result can be null when there is neither.
    if (Graphic* g = targetGraphic.get()) return g;
    return object().getComponent<Graphic>();
}

namespace {

// Runs the bindings with the new value, then the listeners there were when it
// started (a listener may add listeners).
template <class T, class Listeners>
void notifyValue(const std::vector<OpBinding>& bindings, const Listeners& listeners, T value) {
    OpArg arg;
    arg.value = value;
    // Bindings run before the count is taken, so a listener that a binding adds is still called
    // for this change, while one added by a listener waits for the next.
    invokeBindings(bindings, arg);
    const std::size_t n = listeners.size();
    for (std::size_t i = 0; i < n; ++i) {
        // The function is copied before the call because an added listener can make the vector
        // reallocate, which would destroy the function while it runs.
        auto fn = listeners[i];
        fn(value);
    }
}

}  // namespace

// -- Button --------------------------------------------------------------------------

void Button::describe(Schema<Button>& s) {
    describeSelectable(s);
    s.field("onClick", &Button::onClick);
}

void Button::click() {
    // The check lives here and not in onPointer, so a click made from code is refused on a
    // disabled button as well.
    if (!isInteractable()) return;
    invokeBindings(onClick);
    // A listener may add listeners; run the ones there were.
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto fn = listeners_[i];
        fn();
    }
}

// Down and Up are taken along with Click because pressed_, and through it the tint, follows them.
bool Button::handlesPointer(PointerEventType t) const {
    return t == PointerEventType::Down || t == PointerEventType::Up || t == PointerEventType::Click;
}

void Button::onPointer(PointerEventType t, const PointerEvent&) {
    switch (t) {
        case PointerEventType::Down: pressed_ = true; break;
        // Released without asking isInteractable, so a button disabled while held doesn't stay
        // pressed.
        case PointerEventType::Up: pressed_ = false; break;
        case PointerEventType::Click: click(); break;
        default: break;
    }
}

// -- Toggle --------------------------------------------------------------------------

void Toggle::describe(Schema<Toggle>& s) {
    describeSelectable(s);
    // The setter passes notify as false: setting isOn through the schema updates the state and the
    // checkmark but doesn't run onValueChanged.
    s.property<bool>(
         "isOn", [](const Toggle& t) { return t.isOn(); }, [](Toggle& t, const bool& on) { t.setIsOn(on, false); })
        .field("checkmark", &Toggle::checkmark)
        .field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::setIsOn(bool on, bool notify) {
    // Setting the state it already has does nothing at all: no bindings, no listeners, and the
    // checkmark is left as it is.
    if (on == isOn_) return;
    // Stored before anyone is told, so a handler that reads isOn sees the new state, and one that
    // sets the same state again returns at once instead of looping.
    isOn_ = on;
    if (SceneObject* c = checkmark.get()) c->setActive(on);
    if (notify) notifyValue(onValueChanged, listeners_, on);
}

bool Toggle::handlesPointer(PointerEventType t) const {
    return t == PointerEventType::Down || t == PointerEventType::Up || t == PointerEventType::Click;
}

void Toggle::onPointer(PointerEventType t, const PointerEvent&) {
    switch (t) {
        case PointerEventType::Down: pressed_ = true; break;
        case PointerEventType::Up: pressed_ = false; break;
        case PointerEventType::Click:
            // A click flips the state with notify left at its default, so bindings and listeners
            // run, unlike a write through the schema.
            if (isInteractable()) setIsOn(!isOn_);
            break;
        default: break;
    }
}

// -- Slider --------------------------------------------------------------------------

void Slider::describe(Schema<Slider>& s) {
    describeSelectable(s);
    s.field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction, kDirections)
        .property<float>(
            "value", [](const Slider& sl) { return sl.value(); },
            [](Slider& sl, const float& v) { sl.setValue(v, false); })
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged);
}

void Slider::setValue(float v, bool notify) {
    // The limits are sorted because std::clamp needs lo <= hi, while a slider may run backwards,
    // for instance from minValue 10 to maxValue 0.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // std::clamp would let NaN through, and NaN differs from itself, so each call would count as a
    // change. It becomes the lower limit instead.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = roundHalfEvenf(v);
    if (v != value_) {
        value_ = v;
        if (notify) notifyValue(onValueChanged, listeners_, v);
    }
    // Runs even when the value is unchanged, since the range or direction may have been altered
    // since the last call. Coming after the notification, it reads value_ afresh and so shows the
    // value a handler may have set in turn.
    syncVisuals();
}

void Slider::syncVisuals() {
    const float t = normalizedValue();
    // The fill spans from the start of the slider to the value, while the handle gets both anchors
    // at the same point. At t = 0.25 the fill covers 0..0.25 and the handle sits at 0.25.
    if (UiRect* f = fillRect.get()) setAxisAnchors(*f, direction, 0, t);
    if (UiRect* h = handleRect.get()) setAxisAnchors(*h, direction, t, t);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it counts as the start. A backwards range needs no
    // special case: from 10 to 0, a value of 2.5 gives -7.5 / -10 = 0.75.
    if (maxValue == minValue) return 0;
    return clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::setNormalizedValue(float t, bool notify) { setValue(minValue + clamp01(t) * (maxValue - minValue), notify); }

bool Slider::handlesPointer(PointerEventType t) const {
    // BeginDrag and EndDrag are claimed although onPointer changes nothing on them, so the whole
    // drag belongs to the slider.
    return t == PointerEventType::Down || t == PointerEventType::Up || t == PointerEventType::BeginDrag ||
           t == PointerEventType::Drag || t == PointerEventType::EndDrag;
}

void Slider::onPointer(PointerEventType t, const PointerEvent& e) {
    // Up is dealt with before the interactable check, so a slider disabled in the middle of a drag
    // still lets go of its pressed state.
    if (t == PointerEventType::Up) {
        pressed_ = false;
        return;
    }
    if (t == PointerEventType::Down) pressed_ = true;
    if (!isInteractable()) return;
    // Pressing moves the value straight to the pointer, and dragging goes on from there by the
    // same rule. The slider's own rect is the track, so without a UiRect there is nothing to
    // measure against.
    if (t == PointerEventType::Down || t == PointerEventType::Drag) {
        UiRect* r = object().getComponent<UiRect>();
        if (!r) return;
        setNormalizedValue(along(r->pixelRect(), e.position, direction));
    }
}

// -- Scrollbar -----------------------------------------------------------------------

void Scrollbar::describe(Schema<Scrollbar>& s) {
    describeSelectable(s);
    s.field("direction", &Scrollbar::direction, kDirections)
        .field("size", &Scrollbar::size)
        .field("numberOfSteps", &Scrollbar::numberOfSteps)
        .property<float>(
            "value", [](const Scrollbar& sb) { return sb.value(); },
            [](Scrollbar& sb, const float& v) { sb.setValue(v, false); })
        .field("handleRect", &Scrollbar::handleRect)
        .field("onValueChanged", &Scrollbar::onValueChanged);
}

void Scrollbar::setValue(float v, bool notify) {
    // NaN is replaced before the comparison below, where it would look like a new value each time.
    if (std::isnan(v)) v = 0;
    v = clamp01(v);
    // Snaps to evenly spaced stops with both ends included: with 5 steps, 0.3 * 4 = 1.2 rounds to
    // 1 and gives 0.25. The test for more than one step also keeps the divisor above zero.
    if (numberOfSteps > 1) v = roundHalfEvenf(v * (numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (v != value_) {
        value_ = v;
        if (notify) notifyValue(onValueChanged, listeners_, v);
    }
    // Also needed when the value stays the same, because size or direction may have changed.
    syncVisuals();
}

void Scrollbar::syncVisuals() {
    if (UiRect* h = handleRect.get()) {
        const float sz = clamp01(size);
        // The handle travels only through the room it leaves free, so it stays inside the bar.
        // With size 0.2 and value 0.5, lo is 0.5 * 0.8 = 0.4 and the handle covers 0.4..0.6.
        const float lo = value_ * (1 - sz);
        setAxisAnchors(*h, direction, lo, lo + sz);
    }
}

bool Scrollbar::handlesPointer(PointerEventType t) const {
    return t == PointerEventType::Down || t == PointerEventType::Up || t == PointerEventType::BeginDrag ||
           t == PointerEventType::Drag || t == PointerEventType::EndDrag;
}

void Scrollbar::onPointer(PointerEventType t, const PointerEvent& e) {
    if (t == PointerEventType::Up) {
        pressed_ = false;
        return;
    }
    if (t == PointerEventType::Down) pressed_ = true;
    if (!isInteractable()) return;
    if (t == PointerEventType::Down || t == PointerEventType::Drag) {
        UiRect* r = object().getComponent<UiRect>();
        if (!r) return;
        // The handle's centre follows the finger.
        const float sz = clamp01(size);
        const float t01 = along(r->pixelRect(), e.position, direction);
        // Reverses the placing in syncVisuals: with size 0.2, a pointer at 0.5 gives (0.5 - 0.1) /
        // 0.8 = 0.5. Within half a handle of either end the result falls outside 0..1 and setValue
        // clamps it. A handle that fills the bar has no room to move, so the value is 0 and
        // nothing is divided by zero.
        setValue(sz >= 1 ? 0.0f : (t01 - sz * 0.5f) / (1 - sz));
    }
}

// -- InputField ----------------------------------------------------------------------

namespace {
// The one field with the keyboard, shared by all input fields. focus and endEdit keep it in step
// with each field's focused_ flag.
Ref<InputField> g_focused;
}

void InputField::describe(Schema<InputField>& s) {
    describeSelectable(s);
    // The limit holds whichever of the two is set first: setText cuts the new text to it, and
    // setCharacterLimit cuts the text already there.
    s.property<int>(
         "characterLimit", [](const InputField& f) { return f.characterLimit(); },
         [](InputField& f, const int& n) { f.setCharacterLimit(n); })
        .property<std::string>(
            "text", [](const InputField& f) { return f.text(); },
            [](InputField& f, const std::string& t) { f.setText(t, false); })
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit);
}

void InputField::setText(std::string t, bool notify) {
    // Cut before the comparison, so typing into a full field leaves the text equal and runs no
    // bindings.
    t = cutUtf8(t, characterLimit_);
    if (t == text_) return;
    text_ = std::move(t);
    if (notify) {
        OpArg arg;
        arg.value = text_;
        invokeBindings(onValueChanged, arg);
    }
}

void InputField::setCharacterLimit(int n) {
    characterLimit_ = std::max(0, n);
    // Shortens the text without running onValueChanged; code that relies on that binding won't
    // hear of the cut.
    if (characterLimit_ > 0 && utf8Length(text_) > characterLimit_) text_ = cutUtf8(text_, characterLimit_);
}

void InputField::focus() {
    if (focused_) return;
    // The old field finishes first, so its onEndEdit bindings run before this one takes the
    // keyboard.
    if (InputField* other = g_focused.get(); other && other != this) other->endEdit();
    focused_ = true;
    g_focused.reset(this);
}

void InputField::endEdit() {
    if (!focused_) return;
    // The focus is given up before the bindings run, so a binding that calls endEdit again returns
    // at once and one that focuses a field isn't undone afterwards.
    focused_ = false;
    if (g_focused.get() == this) g_focused.reset();
    OpArg arg;
    arg.value = text_;
    invokeBindings(onEndEdit, arg);
}

void InputField::type(std::string_view utf8) {
    if (utf8.empty()) return;
    std::string t = text_;
    t.append(utf8);
    // Goes through setText for the limit and the bindings: with a limit of 3, "ab" plus "cd" is
    // stored as "abc".
    setText(std::move(t));
}

void InputField::backspace() {
    if (text_.empty()) return;
    // Steps back over continuation bytes to the start of the last character, so one press removes
    // all of it. In "aé" (61 C3 A9) it moves from index 2 to 1 and keeps "a". The i > 0 test stops
    // the walk at the front of malformed text.
    std::size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i;
    setText(text_.substr(0, i));
}

bool InputField::handlesPointer(PointerEventType t) const {
    return t == PointerEventType::Down || t == PointerEventType::Up || t == PointerEventType::Click;
}

void InputField::onPointer(PointerEventType t, const PointerEvent&) {
    switch (t) {
        case PointerEventType::Down: pressed_ = true; break;
        case PointerEventType::Up: pressed_ = false; break;
        case PointerEventType::Click:
            if (isInteractable()) focus();
            break;
        default: break;
    }
}

// Null when no field is being edited.
InputField* focusedInputField() { return g_focused.get(); }

// -- EventTrigger --------------------------------------------------------------------

void EventTrigger::describe(Schema<EventTrigger>& s) {
    s.field("pointerDown", &EventTrigger::pointerDown)
        .field("pointerUp", &EventTrigger::pointerUp)
        .field("pointerClick", &EventTrigger::pointerClick)
        .field("pointerEnter", &EventTrigger::pointerEnter)
        .field("pointerExit", &EventTrigger::pointerExit)
        .field("beginDrag", &EventTrigger::beginDrag)
        .field("drag", &EventTrigger::drag)
        .field("endDrag", &EventTrigger::endDrag);
}

std::vector<OpBinding>& EventTrigger::bindingsFor(PointerEventType t) {
    switch (t) {
        case PointerEventType::Enter: return pointerEnter;
        case PointerEventType::Exit: return pointerExit;
        case PointerEventType::Down: return pointerDown;
        case PointerEventType::Up: return pointerUp;
        case PointerEventType::Click: return pointerClick;
        case PointerEventType::BeginDrag: return beginDrag;
        case PointerEventType::Drag: return drag;
        case PointerEventType::EndDrag: return endDrag;
    }
    // Reached only by a value outside the cases above; a reference must be returned in any event.
    return pointerDown;
}

const std::vector<OpBinding>& EventTrigger::bindings(PointerEventType t) const {
    // Reuses the one switch for const callers. bindingsFor only picks a vector and writes nothing,
    // so casting the const away changes no state.
    return const_cast<EventTrigger*>(this)->bindingsFor(t);
}

void EventTrigger::addListener(PointerEventType type, std::function<void(const PointerEvent&)> fn) {
    listeners_.push_back({type, std::move(fn)});
}

bool EventTrigger::handlesPointer(PointerEventType t) const {
    // The answer depends on what is registered at the time, so adding a first listener for a kind
    // makes the trigger start to take that kind.
    if (!bindings(t).empty()) return true;
    return std::any_of(listeners_.begin(), listeners_.end(), [t](const Listener& l) { return l.type == t; });
}

void EventTrigger::onPointer(PointerEventType t, const PointerEvent& e) {
    // Bindings run first and without a value, so an operation gets only the argument set in its
    // binding. Listeners get the full event.
    invokeBindings(bindingsFor(t));
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (listeners_[i].type == t) {
            auto fn = listeners_[i].fn;  // a listener may add listeners
            fn(e);
        }
}

}  // namespace glb
