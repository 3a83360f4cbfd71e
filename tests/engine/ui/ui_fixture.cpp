/*
 * Builds the headless engine that the UI tests run in and the small canvases they act on. Bound
 * operations end in UiProbe, whose methods append text to the one list behind calls(), which tests
 * compare with what they expect. The constructor adds the relay, the input system and the UI
 * system in that order; a script runner placed in `early` is reached through the relay at the
 * start of a frame. The list, the type registry, Screen and Input are shared by all fixtures in
 * the process, so the constructor sets them up anew or checks them first.
 */
#include "ui_fixture.h"

namespace glb::test {

std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

void UiProbe::describe(Schema<UiProbe>& s) {
    s.op("hit", &UiProbe::hit)
        .op("press", &UiProbe::press)
        .op("release", &UiProbe::release)
        .op("take", &UiProbe::take)
        .op("named", &UiProbe::named)
        .op("level", &UiProbe::level);
}
void UiProbe::hit() { calls().push_back("hit"); }
void UiProbe::press() { calls().push_back("press"); }
void UiProbe::release() { calls().push_back("release"); }
void UiProbe::take(int n) { calls().push_back("take:" + std::to_string(n)); }
void UiProbe::named(std::string s) { calls().push_back("named:" + s); }
// std::to_string writes six decimals, so 0.5 is recorded as "level:0.500000".
void UiProbe::level(float v) { calls().push_back("level:" + std::to_string(v)); }

namespace {
// Hands the start of the frame to the fixture's `early` subsystem.
class Relay : public Subsystem {
public:
    explicit Relay(std::unique_ptr<Subsystem>& target) : target_(target) {}
    void beginFrame() override {
        if (target_) target_->beginFrame();
    }

private:
    // Refers to the fixture's pointer itself, because `early` is still empty when the relay is
    // added and may be replaced between frames.
    std::unique_ptr<Subsystem>& target_;
};

AppConfig headless(int w, int h) {
    AppConfig c;
    c.headless = true;
    c.render = RenderBackend::None;
    c.width = w;
    c.height = h;
    return c;
}
}  // namespace

UiTest::UiTest(int width, int height) : config(headless(width, height)) {
    registerUiTypes();
    // The registry outlasts a fixture, so only the first one adds the type.
    if (!Registry::global().find("UiProbe")) Registry::global().add<UiProbe>("UiProbe");
    Screen::setSize(width, height);
    Input::reset();
    calls().clear();
    engine.addSubsystem(std::make_unique<Relay>(early));
    engine.addSubsystem(makeInputSystem(config));
    ui = &engine.addSubsystem(std::make_unique<UiSystem>(config));
    probe = &scene().createObject("Probe");
    probe->addComponent<UiProbe>();
}

UiTest::~UiTest() { Input::reset(); }

SceneObject& UiTest::canvas(std::string name, int sortOrder) {
    SceneObject& c = scene().createObject(std::move(name));
    c.addComponent<Canvas>()->sortOrder = sortOrder;
    return c;
}

SceneObject& UiTest::rect(SceneObject& parent, std::string name, Vec2 size, Vec2 position, std::string anchor) {
    SceneObject& o = scene().createObject(std::move(name), &parent);
    auto* r = o.addComponent<UiRect>();
    r->setAnchors(anchor);
    r->sizeDelta = size;
    r->anchoredPosition = position;
    return o;
}

SceneObject& UiTest::image(SceneObject& parent, std::string name, Vec2 size, Vec2 position, std::string anchor) {
    SceneObject& o = rect(parent, std::move(name), size, position, std::move(anchor));
    o.addComponent<Image>();
    return o;
}

OpBinding UiTest::bind(std::string op, OpArg a) {
    OpBinding b;
    // Bindings point at the probe object, which the constructor creates last.
    b.target.reset(probe);
    b.op = std::move(op);
    b.arg = std::move(a);
    return b;
}

Button& UiTest::button(SceneObject& parent, std::string name, Vec2 size, Vec2 position) {
    SceneObject& o = image(parent, std::move(name), size, position);
    auto* b = o.addComponent<Button>();
    b->onClick.push_back(bind("UiProbe.hit"));
    return *b;
}

Vec2 UiTest::centre(SceneObject& o, Vec2 offset) {
    Rect r = o.getComponent<UiRect>()->screenRect();
    return r.center() + offset;
}

}  // namespace glb::test
