// The registry: types by exact name, fields through FieldValue, operations
// with no argument or one int, float, bool or string, run by a member function
// or by a callable.
#include "tests/engine/core/probe.h"

namespace glb::test {
namespace {

// Reverse is 7 and not 2, so the tests can tell an enum set by its value from one set by its
// position in the list of names.
enum class Gear { Park, Drive, Reverse = 7 };

class Gadget : public Behaviour {
public:
    // Registers fields of the kinds under test and operations in each form used here: member
    // function, lambda and plain function. The handlers leave different marks, such as -1 from
    // reset and -2 from clear, or the prefixes "ref:" and "fn:", so a check shows which one ran.
    // The lambdas made in the loop capture k by value, because they run after the loop has ended.
    static void describe(Schema<Gadget>& s) {
        // required() marks the field added just before it, here panel. "doubled" has no storage of
        // its own: it reads count * 2 and writes v / 2, so setting 8 makes count 4 and reads back
        // 8, while 9 would also read back as 8.
        s.field("on", &Gadget::on)
            .field("count", &Gadget::count)
            .field("speed", &Gadget::speed)
            .field("label", &Gadget::label)
            .field("offset", &Gadget::offset)
            .field("tint", &Gadget::tint)
            .field("gear", &Gadget::gear, {{"park", Gear::Park}, {"drive", Gear::Drive}, {"reverse", Gear::Reverse}})
            .field("panel", &Gadget::panel)
            .required()
            .field("probe", &Gadget::probe)
            .field("levels", &Gadget::levels)
            .property<int>("doubled", [](const Gadget& g) { return g.count * 2; },
                           [](Gadget& g, const int& v) { g.count = v / 2; })
            .op("reset", &Gadget::reset)
            .op("setCount", &Gadget::setCount)
            .op("setSpeed", &Gadget::setSpeed)
            .op("setOn", &Gadget::setOn)
            .op("setLabel", &Gadget::setLabel)
            .op("setLabelByRef", &Gadget::setLabelByRef)
            .op("clear", [](Gadget& g) { g.count = -2; })
            .op("addCount", [](Gadget& g, int v) { g.count += v; })
            .op("halveSpeed", [](Gadget& g, float v) { g.speed = v / 2; })
            .op("flipTo", [](Gadget& g, bool v) { g.on = !v; })
            .op("prefixLabel", [](Gadget& g, const std::string& v) { g.label = "pre:" + v; })
            .op("setByPointer", &Gadget::setByPointer);
        // A table of near-identical operations, each with its own captured value.
        for (int k : {10, 20, 30}) s.op("set" + std::to_string(k), [k](Gadget& g) { g.count = k; });
    }
    // A static member, so its address is a plain function pointer and it is registered like the
    // lambdas, with the gadget as its first parameter.
    static void setByPointer(Gadget& g, std::string v) { g.label = "fn:" + v; }
    bool on = false;
    int count = 0;
    float speed = 0;
    std::string label;
    Vec3 offset;
    Color tint;
    Gear gear = Gear::Park;
    Ref<SceneObject> panel;
    Ref<Probe> probe;
    std::vector<int> levels;

    void reset() { count = -1; }
    void setCount(int v) { count = v; }
    void setSpeed(float v) { speed = v; }
    void setOn(bool v) { on = v; }
    void setLabel(std::string v) { label = std::move(v); }
    void setLabelByRef(const std::string& v) { label = "ref:" + v; }
};

// A subtype that keeps its base's fields and operations and adds its own.
class TurboGadget : public Gadget {
public:
    // This describe hides the one in Gadget, so without inherit() the type would lack the base's
    // fields and operations. Calling it first puts the inherited fields ahead of boost, which the
    // test of the field descriptions relies on.
    static void describe(Schema<TurboGadget>& s) {
        s.inherit<Gadget>().field("boost", &TurboGadget::boost).op("boostUp", &TurboGadget::boostUp);
    }
    float boost = 1;
    void boostUp() { boost *= 2; }
};

// A field value as text, to compare what was read back.
std::string show(const FieldValue& v) {
    // The text carries the kind as well as the value: the int 3 gives "int 3", the float "float
    // 3.000000" and the string "'3'", so a field that reads back in the wrong kind fails the
    // comparison.
    struct Shower {
        std::string operator()(std::monostate) const { return "(empty)"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return "int " + std::to_string(i); }
        std::string operator()(float f) const { return "float " + std::to_string(f); }
        std::string operator()(const std::string& s) const { return "'" + s + "'"; }
        std::string operator()(Vec2 a) const { return "vec2 " + std::to_string(a.x) + "," + std::to_string(a.y); }
        std::string operator()(Vec3 a) const {
            return "vec3 " + std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.z);
        }
        std::string operator()(Vec4) const { return "vec4"; }
        std::string operator()(Color c) const {
            return "color " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
                   std::to_string(c.a);
        }
        // Objects are compared by path, so two links match when they name the same place in the
        // scene; a null link has a text of its own.
        std::string operator()(const ObjectLink& l) const { return l.object ? l.object->path() : "(null)"; }
        std::string operator()(const OpBinding& b) const { return "binding " + b.op; }
        std::string operator()(const FieldArray& a) const {
            std::string out = "[";
            for (auto& e : a) out += show(e) + ";";
            return out + "]";
        }
    };
    return std::visit(Shower{}, v.value);
}

class Registering : public CoreTest {
protected:
    // The registry is global while the fixture is made anew for each test, so tests that share a
    // process repeat these calls; the same type under the same name is accepted quietly. The base
    // constructor has already set up the engine whose active scene is used here.
    Registering() {
        Registry::global().add<Gadget>("Gadget");
        Registry::global().add<TurboGadget>("TurboGadget");
        // The fixture only borrows this pointer: it holds as long as a test neither destroys G nor
        // switches to another scene.
        gadget = scene().createObject("G").addComponent<Gadget>();
    }
    const TypeInfo& type() const { return *Registry::global().find("Gadget"); }
    Gadget* gadget = nullptr;
};

TEST_F(Registering, TypesAndOperationsByExactName) {
    Registry& r = Registry::global();
    ASSERT_NE(r.find("Gadget"), nullptr);
    EXPECT_EQ(r.find("gadget"), nullptr);
    EXPECT_EQ(r.find("Gadget "), nullptr);
    EXPECT_EQ(r.find(typeid(Gadget)), r.find("Gadget"));
    EXPECT_EQ(&gadget->typeInfo(), r.find("Gadget"));
    EXPECT_EQ(gadget->typeName(), "Gadget");

    struct OpCase {
        const char* qualified;
        bool type, op;
    };
    // "Gadget" without a dot gives no type although the type exists, while "Gadget." gives the
    // type and no operation. When only the operation is unknown the type still comes back, so a
    // caller can tell the two mistakes apart. A subtype answers for its base's operations, but not
    // the other way round, as "Gadget.boostUp" shows.
    const OpCase cases[] = {
        {"Gadget.reset", true, true},     {"Gadget.Reset", true, false}, {"Gadget.", true, false},
        {"Gadget", false, false},         {"Nothing.reset", false, false}, {"TurboGadget.reset", true, true},
        {"TurboGadget.boostUp", true, true}, {"Gadget.boostUp", true, false},
    };
    for (const OpCase& c : cases) {
        auto [t, o] = r.findOp(c.qualified);
        EXPECT_EQ(t != nullptr, c.type) << c.qualified;
        EXPECT_EQ(o != nullptr, c.op) << c.qualified;
    }

    // Made from its name, as the scene loader does.
    Component* made = scene().createObject("Made").addComponent(*r.find("TurboGadget"));
    ASSERT_NE(dynamic_cast<TurboGadget*>(made), nullptr);
    EXPECT_TRUE(made->isActiveAndEnabled());
}

TEST_F(Registering, NameTakenTwiceKeepsTheFirst) {
    const TypeInfo& first = *Registry::global().find("Gadget");
    // Asks for a name that Gadget already holds. The caller gets the existing description back, so
    // the type returned can differ from the one asked for.
    const TypeInfo& again = Registry::global().add<Probe>("Gadget");
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(Registry::global().find("Gadget")->type, std::type_index(typeid(Gadget)));
    EXPECT_TRUE(log.contains("\"Gadget\" is registered twice"));
    // The same type under the same name again is quiet.
    log.clear();
    Registry::global().add<Gadget>("Gadget");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Registering, FieldsSetFromValuesAndReadBack) {
    SceneObject& panel = scene().createObject("Panel");
    Probe& probe = probeOn("P");
    SceneObject& bare = scene().createObject("Bare");
    struct FieldCase {
        const char* field;
        FieldValue in;
        bool accepted;
        FieldValue out;  // read back after a successful set
    };
    // Unlike the argument of an operation, text is not parsed for a number field: "12" is refused
    // for count. An enum takes its exact name or its value and reads back as the name, so 7 gives
    // "reverse". An empty value clears a reference. The rows work on one gadget, so their order
    // matters for the checks after the loop.
    const FieldCase cases[] = {
        {"on", true, true, true},
        {"on", 1, true, true},
        {"on", std::string("yes"), false, {}},
        {"count", 12, true, 12},
        {"count", 3.0f, true, 3},           // a whole float fits an int
        {"count", 3.5f, false, {}},         // a fraction does not
        {"count", std::string("12"), false, {}},
        {"speed", 2.5f, true, 2.5f},
        {"speed", 4, true, 4.0f},
        {"label", std::string("hi"), true, std::string("hi")},
        {"label", 5, false, {}},
        {"offset", Vec3{1, 2, 3}, true, Vec3{1, 2, 3}},
        {"offset", Vec2{1, 2}, false, {}},
        {"tint", Color{1, 0, 0, 1}, true, Color{1, 0, 0, 1}},
        {"gear", std::string("drive"), true, std::string("drive")},
        {"gear", 7, true, std::string("reverse")},
        {"gear", std::string("Drive"), false, {}},
        {"panel", ObjectLink{&panel}, true, ObjectLink{&panel}},
        {"panel", FieldValue{}, true, ObjectLink{nullptr}},
        {"probe", ObjectLink{&probe.object()}, true, ObjectLink{&probe.object()}},
        {"probe", ObjectLink{&bare}, false, {}},  // the object lacks the component
        {"levels", FieldArray{1, 2, 3}, true, FieldArray{1, 2, 3}},
        {"levels", 1, false, {}},
        {"doubled", 8, true, 8},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field);
        const FieldInfo* f = type().field(c.field);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->set(*gadget, c.in), c.accepted);
        if (!c.accepted) continue;
        FieldValue back = f->get(*gadget);
        EXPECT_EQ(show(back), show(c.out));
    }
    // The count rows left 3; the last row then wrote 8 / 2.
    EXPECT_EQ(gadget->count, 4);  // through "doubled"
    // The link to P was accepted before the one to Bare was refused, so a refusal for a missing
    // component empties the reference instead of keeping the old target.
    EXPECT_EQ(gadget->probe.get(), nullptr);
    EXPECT_EQ(type().field("nothing"), nullptr);
}

TEST_F(Registering, FieldDescriptionsForTheLoaderAndTheContentCheck) {
    struct KindCase {
        const char* field;
        FieldKind kind;
        bool required;
    };
    const KindCase cases[] = {
        {"on", FieldKind::Bool, false},       {"count", FieldKind::Int, false},
        {"speed", FieldKind::Float, false},   {"label", FieldKind::String, false},
        {"offset", FieldKind::Vec3, false},   {"tint", FieldKind::Color, false},
        {"gear", FieldKind::Enum, false},     {"panel", FieldKind::ObjectRef, true},
        {"probe", FieldKind::ComponentRef, false}, {"levels", FieldKind::Array, false},
    };
    for (const KindCase& c : cases) {
        const FieldInfo* f = type().field(c.field);
        ASSERT_NE(f, nullptr) << c.field;
        EXPECT_EQ(f->kind, c.kind) << c.field;
        EXPECT_EQ(f->required, c.required) << c.field;
    }
    EXPECT_EQ(type().field("probe")->refType, "Probe");
    EXPECT_EQ(type().field("levels")->elementKind, FieldKind::Int);
    EXPECT_EQ(type().field("gear")->enumNames, (std::vector<std::string>{"park", "drive", "reverse"}));
    // The subtype lists its base's fields first.
    const TypeInfo& turbo = *Registry::global().find("TurboGadget");
    ASSERT_EQ(turbo.fields.size(), type().fields.size() + 1);
    EXPECT_EQ(turbo.fields.back().name, "boost");
    EXPECT_NE(turbo.field("speed"), nullptr);
}

TEST_F(Registering, OperationsTakeTheirOneArgument) {
    struct OpCase {
        const char* op;
        OpArg arg;
        ArgKind kind;
        std::function<bool(const Gadget&)> check;
    };
    // The rows share one gadget and run in order, so some checks build on the row before. "nine"
    // cannot be parsed and arrives as 0, replacing the 9; clear leaves -2, to which addCount adds
    // 3 to give 1. For a string parameter numbers become text: 1.5f gives "1.5".
    const OpCase cases[] = {
        {"reset", {}, ArgKind::None, [](const Gadget& g) { return g.count == -1; }},
        {"setCount", {5}, ArgKind::Int, [](const Gadget& g) { return g.count == 5; }},
        {"setCount", {std::string("9")}, ArgKind::Int, [](const Gadget& g) { return g.count == 9; }},
        {"setCount", {std::string("nine")}, ArgKind::Int, [](const Gadget& g) { return g.count == 0; }},
        {"setSpeed", {0.25f}, ArgKind::Float, [](const Gadget& g) { return g.speed == 0.25f; }},
        {"setSpeed", {3}, ArgKind::Float, [](const Gadget& g) { return g.speed == 3.0f; }},
        {"setOn", {true}, ArgKind::Bool, [](const Gadget& g) { return g.on; }},
        {"setOn", {std::string("false")}, ArgKind::Bool, [](const Gadget& g) { return !g.on; }},
        {"setLabel", {std::string("Play")}, ArgKind::String, [](const Gadget& g) { return g.label == "Play"; }},
        {"setLabel", {1.5f}, ArgKind::String, [](const Gadget& g) { return g.label == "1.5"; }},
        {"setLabelByRef", {std::string("x")}, ArgKind::String, [](const Gadget& g) { return g.label == "ref:x"; }},
        // Callables: the kind comes from the parameter, the argument converts as for members.
        {"clear", {}, ArgKind::None, [](const Gadget& g) { return g.count == -2; }},
        {"addCount", {std::string("3")}, ArgKind::Int, [](const Gadget& g) { return g.count == 1; }},
        {"halveSpeed", {3}, ArgKind::Float, [](const Gadget& g) { return g.speed == 1.5f; }},
        {"flipTo", {std::string("false")}, ArgKind::Bool, [](const Gadget& g) { return g.on; }},
        {"prefixLabel", {2}, ArgKind::String, [](const Gadget& g) { return g.label == "pre:2"; }},
        {"setByPointer", {std::string("y")}, ArgKind::String, [](const Gadget& g) { return g.label == "fn:y"; }},
        {"set10", {}, ArgKind::None, [](const Gadget& g) { return g.count == 10; }},
        {"set30", {}, ArgKind::None, [](const Gadget& g) { return g.count == 30; }},
        {"set20", {}, ArgKind::None, [](const Gadget& g) { return g.count == 20; }},
    };
    for (const OpCase& c : cases) {
        SCOPED_TRACE(std::string(c.op) + " " + c.arg.toString());
        const OpInfo* op = type().op(c.op);
        ASSERT_NE(op, nullptr);
        EXPECT_EQ(op->arg, c.kind);
        // Through a binding, as a button runs it.
        OpBinding b{&gadget->object(), std::string("Gadget.") + c.op, c.arg};
        // True means that the operation was found and run, not that its argument could be
        // converted: the row with "nine" returns true as well.
        EXPECT_TRUE(b.invoke());
        EXPECT_TRUE(c.check(*gadget));
    }
}

TEST_F(Registering, InheritedOperationsRunOnTheSubtype) {
    auto* turbo = scene().createObject("T").addComponent<TurboGadget>();
    // The inner parentheses keep the commas between the braces from splitting the macro's
    // argument.
    EXPECT_TRUE((OpBinding{&turbo->object(), "TurboGadget.setCount", {4}}.invoke()));
    EXPECT_TRUE((OpBinding{&turbo->object(), "TurboGadget.boostUp", {}}.invoke()));
    EXPECT_EQ(turbo->count, 4);
    EXPECT_TRUE((OpBinding{&turbo->object(), "TurboGadget.addCount", {3}}.invoke()));  // a callable of the base
    EXPECT_EQ(turbo->count, 7);
    EXPECT_EQ(turbo->boost, 2.0f);
    // Scheduled by name, and found by method for the trace.
    turbo->schedule("boostUp", 0);
    turbo->schedule(&TurboGadget::reset, 0);
    turbo->schedule("set20", 0);     // a callable, by name
    turbo->schedule("setCount", 0);  // takes an argument: refused
    EXPECT_TRUE(log.contains("unknown operation \"setCount\""));
    std::vector<std::string> calls;
    // The sink holds a reference to `calls`, so it has to be taken off before the vector goes out
    // of scope.
    trace::setSink([&](std::string_view e, const TraceFields& f) {
        // The first field of a "call" event carries the operation's name; std::get would throw if
        // it held anything but a string.
        if (e == "call") calls.push_back(std::get<std::string>(f.at(0).value));
    });
    frames(1);
    trace::setSink({});
    EXPECT_EQ(turbo->boost, 4.0f);
    // Equal delays run in the order they were scheduled: reset sets -1, then set20 sets 20. The
    // other way round would leave -1.
    EXPECT_EQ(turbo->count, 20);
    EXPECT_EQ(calls, (std::vector<std::string>{"boostUp", "reset", "set20"}));
}

}  // namespace
}  // namespace glb::test
