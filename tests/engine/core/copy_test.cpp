// Copies of objects (templates, spawners) and weak references.
#include "tests/engine/core/probe.h"

namespace glb::test {
namespace {

// Checks what instantiate() makes of a small tree of probes that refer to each other, and when a
// Ref stops leading to its target. SetUp() wires references that stay inside the tree, leave it,
// point to their own object or are empty, then clears the journal, so tests see only callbacks
// that come after it. The journal tells probes apart by label, and a copy carries its original's
// label, so pointers are compared where it matters which of the two was reached.
class Copies : public CoreTest {
protected:
    // Root (R) ─ Child (C, inactive) ─ Grandchild (G)
    //          └ Quiet (Q, disabled probe)
    // Outside (O), not copied.
    void SetUp() override {
        Probe& o = probeOn("Outside");
        o.label = "O";
        root = &probeOn("Root");
        child = &probeOn("Child", &root->object());
        grand = &probeOn("Grandchild", &child->object());
        quiet = &probeOn("Quiet", &root->object());
        child->object().setActive(false);
        quiet->setEnabled(false);
        root->label = "R";
        root->value = 7;
        root->target = &child->object();
        root->peer = &o;
        // One entry of each kind: inside the tree, outside it, the copied root itself, and empty.
        root->targets = {&grand->object(), &o.object(), &root->object(), nullptr};
        root->binding = OpBinding{&child->object(), "Probe.ping", {}};
        child->label = "C";
        child->target = &root->object();
        child->peer = grand;
        grand->peer = grand;  // its own object
        quiet->label = "Q";
        outside = &o;
        root->object().transform().setLocalPosition({1, 2, 3});
        child->object().setTag("Marked");
        // Lets the originals get through their own first frame before the journal is cleared, so
        // an R.onStart seen later belongs to a copy.
        frames(1);
        journal().lines.clear();
    }
    Probe* root = nullptr;
    Probe* child = nullptr;
    Probe* grand = nullptr;
    Probe* quiet = nullptr;
    Probe* outside = nullptr;
};

TEST_F(Copies, DeepCopyRemapsReferencesInsideTheSubtree) {
    SceneObject& copy = scene().instantiate(root->object());
    ASSERT_NE(&copy, &root->object());
    ASSERT_EQ(copy.childCount(), 2);
    // Children keep the order in which they were made, so index 0 is Child and index 1 is Quiet.
    SceneObject& cChild = *copy.child(0);
    SceneObject& cGrand = *cChild.child(0);
    Probe* r = copy.getComponent<Probe>();
    Probe* c = cChild.getComponent<Probe>();
    Probe* g = cGrand.getComponent<Probe>();
    // Stops here if a probe is missing, because the checks below go through these pointers.
    ASSERT_TRUE(r && c && g);

    EXPECT_EQ(r->value, 7);
    EXPECT_EQ(r->target.get(), &cChild);         // inside: the copy
    EXPECT_EQ(r->peer.get(), outside);           // outside: kept
    ASSERT_EQ(r->targets.size(), 4u);
    EXPECT_EQ(r->targets[0].get(), &cGrand);
    EXPECT_EQ(r->targets[1].get(), &outside->object());
    EXPECT_EQ(r->targets[2].get(), &copy);
    // unset() asks more than a null get(): the entry never had a target, as opposed to one whose
    // target is gone.
    EXPECT_TRUE(r->targets[3].unset());
    EXPECT_EQ(r->binding.target.get(), &cChild);
    EXPECT_EQ(r->binding.op, "Probe.ping");
    EXPECT_EQ(c->target.get(), &copy);
    EXPECT_EQ(c->peer.get(), g);
    EXPECT_EQ(g->peer.get(), g);
    // The originals are untouched.
    EXPECT_EQ(root->target.get(), &child->object());
    EXPECT_EQ(child->peer.get(), grand);

    EXPECT_EQ(cChild.tag(), "Marked");
    EXPECT_FALSE(cChild.activeSelf());
    EXPECT_EQ(copy.transform().localPosition(), (Vec3{1, 2, 3}));
    EXPECT_FALSE(copy.child(1)->getComponent<Probe>()->enabled());

    // The copy came up at once with its fields in place ("R", not "Root");
    // the inactive child and the disabled probe did not get onEnable.
    EXPECT_EQ(journal().all(), "R.onCreate R.onEnable Q.onCreate");
    // The operation runs although its target is inactive, just as a binding in a scene may address
    // a hidden object.
    r->binding.invoke();
    EXPECT_EQ(journal().count("C.ping"), 1);
    frames(1);
    EXPECT_EQ(journal().count("R.onStart"), 1);
}

TEST_F(Copies, CopiesOfInactiveObjectsStayInactive) {
    SceneObject& copy = scene().instantiate(child->object());
    EXPECT_FALSE(copy.activeSelf());
    EXPECT_FALSE(copy.activeInHierarchy());
    // Only Child's subtree was copied this time, so Root counts as outside and the reference still
    // leads to the original.
    EXPECT_EQ(copy.getComponent<Probe>()->target.get(), &root->object());  // outside this copy
    frames(2);
    // Each bar is a frame; two frames pass without a callback for the inactive copy.
    EXPECT_EQ(journal().all(), "| |");
    copy.setActive(true);
    // Creation was put off until the copy became active, and it now covers Grandchild too, which
    // was inactive only through its parent.
    EXPECT_EQ(journal().all(), "| | C.onCreate C.onEnable Grandchild.onCreate Grandchild.onEnable");
}

TEST_F(Copies, CopyUnderAParentAtAPose) {
    SceneObject& holder = scene().createObject("Holder");
    holder.transform().setPosition({10, 0, 0});
    // The pose is given in world space, so under a holder at x = 10 the copy at world x = 0 gets
    // the local x of -10.
    SceneObject& copy = scene().instantiate(grand->object(), Vec3{0, 5, 0}, Quat{}, &holder);
    EXPECT_EQ(copy.parent(), &holder);
    EXPECT_NEAR(copy.transform().position().y, 5.0f, 1e-5f);
    EXPECT_NEAR(copy.transform().localPosition().x, -10.0f, 1e-5f);
    // The original refers to itself, so the copy has to refer to itself and not back to the
    // original.
    EXPECT_EQ(copy.getComponent<Probe>()->peer.get(), copy.getComponent<Probe>());
    EXPECT_EQ(journal().all(), "Grandchild.onCreate Grandchild.onEnable");
}

TEST_F(Copies, TemplatesAreNeverLiveButTheirCopiesAre) {
    SceneObject& tpl = scene().createObject("Spark", &scene().templates());
    // Added to an object under templates(), the probe gets no onCreate, unlike one added to a live
    // object.
    Probe* p = tpl.addComponent<Probe>();
    p->label = "T";
    frames(2);
    EXPECT_EQ(journal().of("T."), "| |");
    EXPECT_EQ(scene().findByName("Spark"), nullptr);  // templates are not part of the tree
    SceneObject& spark = scene().instantiate(tpl);
    EXPECT_TRUE(spark.activeInHierarchy());
    EXPECT_EQ(journal().of("T."), "| | onCreate onEnable");
}

TEST_F(Copies, RefsReadEmptyOnceTheTargetIsDestroyed) {
    Ref<SceneObject> objectRef = &child->object();
    Ref<Probe> componentRef = grand;
    Ref<Probe> quietRef = quiet;
    // Kept as a plain value, so that the slot index can still be compared once the object is gone.
    const Handle oldHandle = objectRef.handle();
    // Grandchild goes together with its parent, which is what empties componentRef; the next line
    // destroys a single component and leaves its object.
    scene().destroy(child->object());
    scene().destroy(*quiet);
    EXPECT_TRUE(objectRef);  // until the end of the frame
    frames(1);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(quietRef);
    // An expired reference reads as empty but still remembers that it once had a target.
    EXPECT_FALSE(objectRef.unset());
    EXPECT_EQ(root->target.get(), nullptr);
    // New objects reuse the freed slots under a new generation.
    for (int i = 0; i < 8; ++i) scene().createObject("New" + std::to_string(i));
    EXPECT_FALSE(objectRef);
    bool reused = false;
    // Only the index is compared: the same slot with a new generation is what would fool a
    // reference that ignored the generation.
    for (SceneObject* o : scene().allObjects()) reused = reused || o->handle().index == oldHandle.index;
    EXPECT_TRUE(reused);
}

}  // namespace
}  // namespace glb::test
