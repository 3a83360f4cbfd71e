// Models in scenes: the Model component's node objects, the stand-in for a
// file it cannot read, the paint swap, node animations, the content check,
// and the models drawn through the real renderer offscreen.
//
// GLB_MODEL_SHOW=/path/shot.png keeps the offscreen picture of the tractor,
// the harvester and some props.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/content/content.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/content_path.h"
#include "engine/render/model/model.h"
#include "engine/render/module.h"
#include "tests/engine/render/harness.h"

namespace glb::test {
namespace {

// GLB_SOURCE_DIR is set at build time, so the models are found whatever directory the tests run
// from. The closing slash lets a relative path be appended as it is.
const std::string kContent = std::string(GLB_SOURCE_DIR) + "/content/";

// An empty file name is passed on as "" without the prefix, since kContent alone would name a
// directory. The other names are relative to content/ and may climb out of it with "..".
Model& placeModel(RenderHarness& h, const std::string& name, const std::string& file, Vec3 at = {}, Vec3 euler = {}) {
    SceneObject& o = h.object(name, at, euler);
    Model& m = *o.addComponent<Model>();
    m.setModel(file.empty() ? "" : kContent + file);
    return m;
}

TEST(ModelScene, NodesBecomeNamedChildObjectsOnTheGameSides) {
    RenderHarness h(RenderBackend::None);
    // A child written for a node keeps its components and takes the node's place.
    SceneObject& tractor = h.object("Tractor");
    // The wheel has to exist before setModel() below, so that the model finds a child with the
    // node's name already there.
    SceneObject& wheel = h.scene().createObject("WheelFL", &tractor);
    wheel.addComponent<Light>();
    Model& m = *tractor.addComponent<Model>();
    m.setModel(kContent + "models/tractor.glb");

    SceneObject* fr = m.node("WheelFR");
    SceneObject* fl = m.node("WheelFL");
    ASSERT_TRUE(fr && fl);
    // Compares addresses, not names: a second WheelFL made beside the written one would have the
    // right name and still fail here.
    EXPECT_EQ(fl, &wheel);
    EXPECT_TRUE(fl->getComponent<Light>());
    EXPECT_TRUE(fl->isDescendantOf(tractor));
    EXPECT_GT(fr->transform().position().x, 0.3f);  // right is +X
    EXPECT_LT(fl->transform().position().x, -0.3f);
    EXPECT_TRUE(fr->getComponent<MeshRenderer>());
    EXPECT_EQ(tractor.find("Tractor")->name(), "Tractor");  // the file's root under the object
    EXPECT_EQ(m.node("NoSuchNode"), nullptr);
    EXPECT_FALSE(m.shown().standIn);
}

TEST(ModelScene, AFileThatCannotBeReadShowsTheStandIn) {
    RenderHarness h(RenderBackend::None);
    // Two ways to fail: a name with no file behind it, and a fixture outside content/ reached
    // through "..".
    for (const char* file : {"models/no_such_model.glb", "../tests/engine/render/fixtures/models/models/broken.glb"}) {
        SCOPED_TRACE(file);
        Model& m = placeModel(h, "Broken", file);
        EXPECT_TRUE(m.shown().standIn);
        SceneObject* box = m.node(0);
        ASSERT_TRUE(box);
        auto* r = box->getComponent<MeshRenderer>();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->drawMaterial().color, Color(1, 0, 1, 1));
    }
}

TEST(ModelScene, ThePaintGoesOnThePaintMaterialOfThisInstanceOnly) {
    RenderHarness h(RenderBackend::None);
    Model& a = placeModel(h, "A", "models/tractor.glb");
    Model& b = placeModel(h, "B", "models/tractor.glb");
    // A negative index means the file has no such material. The ASSERT stops the test before the
    // index is used on the next line.
    const int livery = a.shown().materialIndex("Livery");
    ASSERT_GE(livery, 0);
    // Kept before any paint is applied; the later checks on both models compare against this
    // texture.
    const auto original = a.shown().materials[livery]->mainTexture;
    a.setPaint(kContent + "textures/paint_tractor_05.png");
    int painted = 0, others = 0;
    for (auto* r : a.object().getComponentsInChildren<MeshRenderer>()) {
        // The shared material still carries the file's name after painting, so it tells which
        // parts take paint, while drawMaterial() tells what each part is really drawn with.
        if (r->sharedMaterial()->name == "Livery") {
            ++painted;
            EXPECT_NE(r->drawMaterial().mainTexture, original);
            // The check above would also pass with no texture at all, so this one rules out a
            // paint that failed to load.
            EXPECT_TRUE(r->drawMaterial().mainTexture);
        } else {
            ++others;
            EXPECT_FALSE(r->hasPrivateMaterial());
        }
    }
    // Without the two counts the loop would pass on a model where one of its branches never ran.
    EXPECT_GT(painted, 0);
    EXPECT_GT(others, 0);
    for (auto* r : b.object().getComponentsInChildren<MeshRenderer>()) {
        if (r->sharedMaterial()->name == "Livery") {
            // Both models come from the same file. Paint written into the shared material instead
            // of a private copy would show up here.
            EXPECT_EQ(r->drawMaterial().mainTexture, original);
        }
    }
    // Back to the file's own paint.
    a.setPaint("");
    for (auto* r : a.object().getComponentsInChildren<MeshRenderer>()) {
        if (r->sharedMaterial()->name == "Livery") {
            EXPECT_EQ(r->drawMaterial().mainTexture, original);
        }
    }
    // A texture the caller holds (a livery picked in the menu) reaches every
    // painted part, whichever node it is on.
    auto picked = render::loadTextureAsset(kContent + "textures/paint_tractor_11.png");
    ASSERT_TRUE(picked);
    b.paintWith(picked);
    int pickedParts = 0;
    for (auto* r : b.object().getComponentsInChildren<MeshRenderer>())
        if (r->sharedMaterial()->name == "Livery") {
            EXPECT_EQ(r->drawMaterial().mainTexture, picked) << r->object().name();
            ++pickedParts;
        }
    // B has the same parts as A, so the count from the first loop is the number to expect.
    EXPECT_EQ(pickedParts, painted);
}

TEST(ModelScene, ANodeAnimationMovesTheNodesAndLoops) {
    RenderHarness h(RenderBackend::None);
    Model& m = placeModel(h, "Chicken", "models/chicken.glb");
    auto& anim = *m.object().addComponent<ModelAnimation>();
    anim.clip = "walk";
    const ModelClip* walk = m.shown().clip("walk");
    ASSERT_TRUE(walk);
    SceneObject* leg = m.node("LegL");
    ASSERT_TRUE(leg);
    anim.sampleAt(0);
    const Quat start = leg->transform().localRotation();
    // A quarter of the way in, because a swing that starts from the middle is back there at half
    // the length and at the end.
    anim.sampleAt(walk->length / 4);
    const Quat quarter = leg->transform().localRotation();
    // The dot of two unit quaternions is the cosine of half the angle between them, and abs() is
    // needed because q and -q are the same rotation. 0.9999 is a turn of about 1.6 degrees.
    EXPECT_LT(std::abs(dot(start, quarter)), 0.9999f) << "the leg did not swing";
    // One and a half clip lengths at 60 frames a second: a clip of 1 s gives 90 frames. That
    // passes the end once, so a time still below the length shows that it wrapped.
    h.frames(static_cast<int>(walk->length * 60 * 1.5f));
    EXPECT_TRUE(anim.playing);
    EXPECT_GE(anim.time(), 0);
    EXPECT_LT(anim.time(), walk->length);
    anim.play("no such clip");
    h.frames(1);
    EXPECT_FALSE(anim.playing);
}

TEST(ModelScene, TheContentCheckNamesModelFilesThatCannotBeRead) {
    // No harness is made in this test, so the component types are registered here before the check
    // reads scenes that use them.
    registerRenderTypes();
    const std::string dir = std::string(GLB_SOURCE_DIR) + "/tests/engine/render/fixtures/models";
    const std::string before = render::contentDir();
    setRenderContentDir(dir);
    auto problems = checkContent(dir);
    setRenderContentDir(before);
    std::string all;
    for (auto& p : problems) all += p.text() + "\n";
    // The exact count also fails on a complaint about a model that can be read.
    EXPECT_EQ(problems.size(), 2u) << all;
    EXPECT_NE(all.find("/Broken: Model.model: cannot load model asset \"models/broken.glb\""), std::string::npos) << all;
    EXPECT_NE(all.find("/Missing: Model.model: cannot load model asset \"models/missing.glb\""), std::string::npos) << all;
}

TEST(ModelScene, ASceneFileGivesANodeItsComponentsByName) {
    RenderHarness h(RenderBackend::None);
    const std::string dir = std::string(GLB_SOURCE_DIR) + "/tests/engine/render/fixtures/models";
    const std::string before = render::contentDir();
    setRenderContentDir(dir);
    h.engine().scenes().setBuild(readBuild(dir));
    h.engine().scenes().setSource(std::make_shared<FileSceneSource>(dir));
    h.engine().scenes().load("show");
    h.frames(2);
    // The content directory is shared by the whole process. It is put back after the frames that
    // load the scene, but before the first ASSERT, which could leave the test early.
    setRenderContentDir(before);
    SceneObject* fine = h.scene().find("Fine");
    ASSERT_TRUE(fine);
    Model* m = fine->getComponent<Model>();
    ASSERT_TRUE(m);
    SceneObject* body = m->node("Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->parent(), m->node("Fence"));
    ASSERT_TRUE(body->getComponent<Light>());
    // Nothing in this test sets an intensity, so 0.5 can only have come with the loaded scene.
    EXPECT_FLOAT_EQ(body->getComponent<Light>()->intensity, 0.5f);
    EXPECT_TRUE(body->getComponent<MeshRenderer>());
    EXPECT_EQ(fine->getComponentsInChildren<Light>().size(), 1u);  // one Body, not a second made beside it
    SceneObject* missing = h.scene().find("Missing");
    ASSERT_TRUE(missing && missing->getComponent<Model>());
    EXPECT_TRUE(missing->getComponent<Model>()->shown().standIn);
}

TEST(ModelScene, TheModelsDrawThroughTheRenderer) {
    const char* keep = std::getenv("GLB_MODEL_SHOW");
    std::vector<Screenshot> shots;
    // Frames count from 0, so 3 is the last of the four frames run below.
    if (keep && *keep) shots.push_back({3, keep});
    RenderHarness h(RenderBackend::Offscreen, 640, 360, shots);
    if (!h.hasGl()) GTEST_SKIP() << "no offscreen GL on this machine";
    RenderSettings& s = h.settings();
    s.ambientColor = Color(0.45f, 0.45f, 0.5f, 1);
    // From ahead and to the right, looking back at the vehicles' fronts.
    h.camera({9, 5.5f, 13}, {18, 215, 0}, Color(0.55f, 0.7f, 0.9f, 1));
    h.light(LightType::Directional, {}, {50, 150, 0}, 1.0f);
    placeModel(h, "Tractor", "models/tractor.glb", {-2.5f, 0.88f, 0});
    placeModel(h, "Harvester", "models/harvester.glb", {4, 1.0f, -4});
    placeModel(h, "Farmer", "models/farmer.glb", {1.2f, 0, 3});
    placeModel(h, "Cow", "models/cow.glb", {-4, 0, 6}, {0, 60, 0});
    placeModel(h, "Tree", "models/tree_oak.glb", {-7, 0, -6});
    placeModel(h, "Fence", "models/fence.glb", {0, 0, 8});
    placeModel(h, "Missing", "models/no_such_model.glb", {5, 0, 7});
    h.frames(4);
    int magenta = 0, red = 0, sky = 0;
    for (int y = 0; y < 360; y += 2)
        for (int x = 0; x < 640; x += 2) {
            Color32 c = h.screenPixel(x, y);
            // Red is judged against the other channels, so shaded paint still counts: (120, 40,
            // 30) passes, while a brown (200, 120, 60) does not, as 200 is under 240. Sky is the
            // camera's background in bytes, for example 0.55 * 255 = 140.
            if (c.r > 220 && c.g < 40 && c.b > 220) ++magenta;
            else if (c.r > 90 && c.r > 2 * c.g && c.r > 2 * c.b) ++red;
            else if (near(c, {140, 178, 230, 255}, 6)) ++sky;
        }
    // These limits count samples, not pixels: every second column and row gives 320 x 180 = 57600
    // of them.
    EXPECT_GT(magenta, 50) << "the stand-in box is not drawn";
    EXPECT_GT(red, 150) << "the vehicles' red paint is not drawn";
    EXPECT_GT(sky, 1000);
}

}  // namespace
}  // namespace glb::test
