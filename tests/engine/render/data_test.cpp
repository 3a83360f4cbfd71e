// The renderer's CPU side: primitives, texture levels and files, materials,
// registered fields, particles, trails, animators and the 2D batch.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/registry.h"
#include "engine/render/content_path.h"
#include "engine/render/fade.h"
#include "tests/engine/render/harness.h"

namespace glb::test {
namespace {

// Each shape is held to a fixed box, then to two loops: one over the vertices for normals and
// texture coordinates, one over the triangles for winding. A new primitive type needs a row here
// with its own bounds.
TEST(Primitives, HaveUnitOutwardNormalsUvsInRangeAndFrontFacesWoundToTheirNormals) {
    struct Case {
        PrimitiveType type;
        const char* name;
        Vec3 min, max;
    };
    const Case cases[] = {
        {PrimitiveType::Cube, "cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Sphere, "sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}},
        {PrimitiveType::Cylinder, "cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Capsule, "capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}},
        {PrimitiveType::Plane, "plane", {-5, 0, -5}, {5, 0, 5}},
        {PrimitiveType::Quad, "quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = Mesh::primitive(c.type);
        ASSERT_TRUE(m);
        EXPECT_EQ(m, Mesh::primitive(c.type)) << "primitives are shared";
        // The loops below would pass on a mesh with nothing in it, so an empty mesh has to stop
        // the case here.
        ASSERT_GT(m->triangleCount(), 0);
        EXPECT_TRUE(approxEqual(m->boundsMin(), c.min, 1e-3f));
        EXPECT_TRUE(approxEqual(m->boundsMax(), c.max, 1e-3f));
        for (const MeshVertex& v : m->vertices()) {
            ASSERT_NEAR(length(v.normal), 1.0f, 1e-3f);
            ASSERT_GE(v.uv.x, 0.f);
            ASSERT_LE(v.uv.x, 1.f);
            ASSERT_GE(v.uv.y, 0.f);
            ASSERT_LE(v.uv.y, 1.f);
            // Outward from the centre (the plane and quad face up and -Z).
            if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad) {
                // The solid shapes are convex and centred on the origin, so a vertex's position
                // also points outward and its dot product with the normal cannot be negative. The
                // small negative bound leaves room for rounding.
                ASSERT_GE(dot(v.normal, v.position), -1e-4f);
            }
        }
        auto idx = m->indices();
        auto vs = m->vertices();
        for (std::size_t i = 0; i < idx.size(); i += 3) {
            const MeshVertex &a = vs[idx[i]], &b = vs[idx[i + 1]], &d = vs[idx[i + 2]];
            // The cross product of two edges points to the side from which the corners a, b, d run
            // in front-face order, and its length is twice the triangle's area.
            Vec3 face = cross(b.position - a.position, d.position - a.position);
            // With two corners at the same point there is no area, so the cross product has no
            // direction to compare with the normals.
            if (length(face) < 1e-7f) continue;  // pole slivers
            // Smooth shapes have a different normal at each corner; their sum stands for the whole
            // triangle, so one corner leaning away does not decide the result.
            ASSERT_GT(dot(face, a.normal + b.normal + d.normal), 0) << "triangle " << i / 3;
        }
    }
    EXPECT_EQ(Mesh::primitive(PrimitiveType::Quad)->vertices()[0].normal.z, -1);
    EXPECT_EQ(Mesh::primitive(PrimitiveType::None), nullptr);

    LogCapture log;
    // Index 2 points past the two vertices given. The result is still a mesh, not null, but it has
    // no triangles.
    auto bad = Mesh::create({{}, {}}, {0, 1, 2});
    EXPECT_EQ(bad->triangleCount(), 0);
    EXPECT_TRUE(log.contains("do not make triangles"));
}

TEST(Textures, KeepPixelsPerMipLevel) {
    auto t = Texture::create(8, 4, {10, 20, 30, 255}, true);
    ASSERT_EQ(t->mipCount(), 4);  // 8x4, 4x2, 2x1, 1x1
    EXPECT_EQ(t->width(2), 2);
    EXPECT_EQ(t->height(2), 1);
    EXPECT_EQ(t->pixels(3).size(), 1u);

    // Level 0 half black, half white: the 1x1 level averages to grey.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x)
            t->setPixel(x, y, x < 4 ? Color32{0, 0, 0, 255} : Color32{255, 255, 255, 255});
    // Halving the width moves the black and white border from x = 4 to x = 2, so a level 1 pixel
    // averages four pixels of one colour and stays pure black or pure white.
    t->generateMips();
    EXPECT_EQ(t->getPixel(0, 0, 1), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(t->getPixel(3, 0, 1), (Color32{255, 255, 255, 255}));
    // Level 2 is one black and one white pixel, so the last level averages 0 and 255 to 127.5. The
    // tolerance of 1 accepts either way of rounding.
    EXPECT_NEAR(t->getPixel(0, 0, 3).r, 128, 1);

    LogCapture log;
    std::vector<Color32> wrong(5);
    // Level 0 holds 8 * 4 = 32 pixels, so a block of five is refused.
    EXPECT_FALSE(t->setPixels(wrong, 0));
    EXPECT_TRUE(t->pixels(9).empty());
    EXPECT_EQ(t->getPixel(-1, 0), (Color32{0, 0, 0, 0}));  // outside: clear, silently
    t->setPixel(100, 0, {1, 1, 1, 1});
    // Four calls above were out of range but two messages are expected: the block of the wrong
    // size and the missing level 9. Reading or writing a single pixel outside the level stays
    // quiet.
    EXPECT_EQ(log.count("texture"), 2);

    // The version must grow with a pixel write; the settling test further down depends on this to
    // tell whether a fade changed anything.
    const uint64_t before = t->version();
    t->setPixel(1, 1, {9, 9, 9, 255});
    EXPECT_GT(t->version(), before);
    t->clearMips();
    EXPECT_EQ(t->mipCount(), 1);
}

TEST(Fade, EveryVectorWidthAndTailGivesTheScalarResultAndReportsChangedRows) {
    // Rows of odd widths so that every kernel ends in a scalar tail; values
    // over the whole byte range, so that no 16-bit product overflows unseen.
    const std::string best = fadeVectorUnit();
    // The scalar fadedTowardsBlack is the reference, and each vector unit has to match it exactly,
    // pixel for pixel, with no tolerance.
    for (const char* unit : {"sse2", "avx2", "avx512"}) {
        if (!useFadeVectorUnit(unit)) continue;  // not on this CPU
        // Widths 1 and 3 are smaller than the four pixels of a 16-byte register, so they run on
        // the tail alone. Widths 16, 64 and 1024 fill whole registers, while 17 leaves one pixel
        // over.
        for (int width : {1, 3, 16, 17, 64, 100, 1024}) {
            const int rows = 5;
            std::vector<Color32> px(static_cast<std::size_t>(width) * rows), expect;
            for (std::size_t i = 0; i < px.size(); ++i) {
                // 37 is odd, so i * 37 + 11 passes through all 256 byte values before it repeats.
                const auto b = static_cast<uint8_t>(i * 37 + 11);
                px[i] = Color32{b, static_cast<uint8_t>(255 - b), static_cast<uint8_t>(i % 2 ? 255 : 0), b};
            }
            // Rows 0 and 4 are already where the fade leaves them.
            for (int y : {0, rows - 1})
                for (int x = 0; x < width; ++x)
                    px[static_cast<std::size_t>(y) * width + x] = Color32{0, 1, 0, 255};
            // The expected pixels have to be worked out first, because the fade below overwrites
            // px in place.
            for (const Color32& c : px) expect.push_back(fadedTowardsBlack(c, 172));
            const FadeResult r = fadeTowardsBlack(px.data(), width, rows, 172);
            EXPECT_EQ(px, expect) << "width " << width << " on " << fadeVectorUnit();
            EXPECT_TRUE(r.changed);
            // Row 0 holds values the fade maps to themselves: 0 stays 0, full alpha stays full,
            // and 1 * 172 / 256 = 0.67 rounds back to 1. The first changed row is therefore 1.
            EXPECT_EQ(r.firstRow, 1) << "width " << width;
            // lastRow is one past the last changed row. Rows 1 to 3 change and row 4 does not, so
            // the range runs from 1 up to but not including 4.
            EXPECT_EQ(r.lastRow, rows - 1) << "width " << width;
        }
    }
    // The choice of vector unit outlives this test, so the one found at the start is put back for
    // whatever fades next.
    useFadeVectorUnit(best.c_str());
    // A third of the way to opaque black, in 8.8 fixed point.
    EXPECT_EQ(fadedTowardsBlack({200, 100, 0, 128}, 172), (Color32{134, 67, 0, 170}));
    // 255 * 172 / 256 = 171.3 gives 171 for the colours. Alpha moves towards 255 instead of 0, so
    // a full alpha stays full.
    EXPECT_EQ(fadedTowardsBlack({255, 255, 255, 255}, 172), (Color32{171, 171, 171, 255}));
}

TEST(Textures, AFadedLevelSettlesAndBlackMarksKeepItSettled) {
    auto tex = Texture::create(32, 32, Color32{200, 150, 90, 100}, true);
    int passes = 0;
    uint64_t v = tex->version();
    // Each pass changes the level until every pixel is where the fade leaves
    // it; the first pass that changes nothing marks it settled.
    while (passes < 40) {
        // The fade runs on level 0 with the same factor as above, which keeps 172/256 of a colour
        // per pass, about two thirds.
        tex->fadeTowardsBlack(0, 172);
        ++passes;
        // An unchanged version means the pass altered no pixel. That last idle pass is counted in
        // passes as well.
        if (tex->version() == v) break;
        v = tex->version();
    }
    // The limit of 40 turns a fade that would go on for ever into a failure instead of a hang.
    ASSERT_LT(passes, 40) << "the fade never settles";
    const Color32 settled = tex->getPixel(5, 5);
    // Rounding stops the fade just short of its goal: 2 * 172 / 256 = 1.3 becomes 1, and 1 then
    // stays 1. Alpha climbs from 100 and can rest at 254 in the same way, so neither bound asks
    // for the exact end value.
    EXPECT_LE(settled.r, 1);
    EXPECT_GE(settled.a, 254);
    // A black mark is already settled: later fades cost nothing and change nothing.
    tex->setPixel(3, 4, {0, 0, 0, 255});
    // The version is read after the mark is set, so that the write itself is not taken for a
    // change made by the fade.
    const uint64_t marked = tex->version();
    tex->fadeTowardsBlack(0, 172);
    EXPECT_EQ(tex->version(), marked);
    EXPECT_EQ(tex->getPixel(3, 4), (Color32{0, 0, 0, 255}));
    // Any other colour unsettles the level: the next fade works on it.
    tex->setPixel(6, 7, {255, 255, 255, 255});
    tex->fadeTowardsBlack(0, 172);
    // One pass takes white to 171, which shows that the fade really ran again and ran once.
    EXPECT_EQ(tex->getPixel(6, 7), (Color32{171, 171, 171, 255}));
    // Level 1 was never faded; a mip out of range is refused.
    EXPECT_EQ(tex->getPixel(0, 0, 1), (Color32{200, 150, 90, 100}));
    LogCapture log;
    EXPECT_FALSE(tex->fadeTowardsBlack(9, 172));
    EXPECT_EQ(log.count("no mip level 9"), 1);
}

TEST(Textures, OpaqueUntilOneSeeThroughPixelAndAgainWhenItIsGone) {
    auto tex = Texture::create(8, 8, Color32{10, 20, 30, 255});
    EXPECT_TRUE(tex->opaque());
    // An alpha of 254, one below full, is already enough to make the texture count as see-through.
    tex->setPixel(7, 7, {10, 20, 30, 254});
    EXPECT_FALSE(tex->opaque());
    // Index 63 is 7 * 8 + 7, the same pixel (7, 7), but written straight into the level's storage
    // rather than through setPixel. An answer remembered from before must not survive such a
    // write.
    tex->pixels(0)[63] = Color32{0, 0, 0, 255};
    EXPECT_TRUE(tex->opaque());
}

TEST(Textures, PngFilesRoundTripBottomUp) {
    const std::string path = (std::filesystem::temp_directory_path() / "glb_tex_roundtrip.png").string();
    auto t = Texture::create(3, 2, {0, 0, 0, 255});
    t->setPixel(0, 0, {255, 0, 0, 255});    // bottom-left
    // Blue must come back as 255 beside an alpha of 128, so the colour may not be multiplied by
    // alpha on the way out or in. The uneven 3 by 2 size would show swapped sides or flipped rows.
    t->setPixel(2, 1, {0, 0, 255, 128});    // top-right
    ASSERT_TRUE(t->savePng(path));
    auto back = Texture::loadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 3);
    EXPECT_EQ(back->height(), 2);
    EXPECT_EQ(back->getPixel(0, 0), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(back->getPixel(2, 1), (Color32{0, 0, 255, 128}));

    LogCapture log;
    { std::ofstream(path) << "not a png"; }
    // The stream above is a temporary that closes at the end of its statement, so the text is on
    // disk before this load opens the file.
    EXPECT_EQ(Texture::loadPng(path), nullptr);
    EXPECT_EQ(Texture::loadPng(path + ".missing"), nullptr);
    EXPECT_FALSE(t->savePng("/nonexistent-dir/x.png"));
    // Each of the three failures, bad content, missing file and unwritable folder, logs one line.
    EXPECT_EQ(log.lines().size(), 3u);
    std::filesystem::remove(path);
}

TEST(Materials, FilesAndBuiltInsAndProperties) {
    // The text mixes a hex colour, whose last pair 80 is alpha 128, with a colour of three
    // numbers, whose alpha becomes 1. The unknown key does not make the load fail.
    auto m = Material::fromJsonText(R"({"color": "#FF000080", "tintColor": [0, 1, 0], "tiling": [4, 2],
                                       "unlit": true, "transparent": true, "blend": "additive", "bogus": 1})",
                                    "test");
    ASSERT_TRUE(m);
    EXPECT_NEAR(m->color.a, 128 / 255.f, 1e-3f);
    EXPECT_EQ(m->tintColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(m->tiling, (Vec2{4, 2}));
    EXPECT_TRUE(m->unlit && m->transparent);
    EXPECT_EQ(m->blend, BlendMode::Additive);
    // The final colour is the product of colour and tint per channel: red (1, 0, 0) times green
    // (0, 1, 0) leaves black, and alpha is 128/255 times 1.
    EXPECT_EQ(m->finalColor(), (Color{0, 0, 0, 128 / 255.f}));

    // The capture starts after the first load, so anything logged about that text is not in the
    // count of three below.
    LogCapture log;
    EXPECT_EQ(Material::fromJsonText("[1]", "bad"), nullptr);
    m->setColor("_Nope", Color::red());
    EXPECT_EQ(m->getTexture("_Bump"), nullptr);
    EXPECT_EQ(log.lines().size(), 3u);

    EXPECT_EQ(render::loadMaterialAsset("color:#00FF00")->color, Color::green());
    EXPECT_EQ(render::loadMaterialAsset("default"), render::loadMaterialAsset("default"));
    EXPECT_TRUE(render::loadMaterialAsset("particle")->transparent);
    // Written inline in a scene: the same text is one shared material.
    const std::string inline_ = R"({"color": "#0000FF", "perPixel": true})";
    auto a = render::loadMaterialAsset(inline_);
    ASSERT_TRUE(a);
    EXPECT_EQ(a, render::loadMaterialAsset(inline_));
    EXPECT_EQ(a->color, Color::blue());
    EXPECT_TRUE(a->perPixel);

    // Materials loaded from the same text are one object, so a change meant for a single user goes
    // on a clone. The original keeps its red.
    auto copy = m->clone();
    copy->setColor("_Color", Color::blue());
    EXPECT_NE(m->color, Color::blue());
}

// A field painted by the plough in one run of a scene must not come back
// painted when the scene is loaded again; the scene that painted it keeps it.
TEST(Materials, APaintedTextureIsReadAgainByTheNextLoad) {
    const std::string path = (std::filesystem::temp_directory_path() / "glb_tex_painted.png").string();
    ASSERT_TRUE(Texture::create(4, 4, {200, 150, 100, 255})->savePng(path));
    // The path is pasted into the JSON without escaping, so it must not contain quotes or
    // backslashes.
    const std::string inline_ = R"({"texture": ")" + path + R"("})";
    auto first = render::loadMaterialAsset(inline_);
    ASSERT_TRUE(first && first->mainTexture);
    // This reference keeps the painted texture alive through the next load, as a scene that is
    // still using it would.
    std::shared_ptr<Texture> painted = first->mainTexture;
    EXPECT_EQ(render::loadMaterialAsset(inline_), first) << "unpainted, the material stays shared";

    // The paint exists in memory alone; the file still holds (200, 150, 100) at this pixel, which
    // is what the next load has to show.
    painted->setPixel(1, 1, {0, 0, 0, 255});
    auto again = render::loadMaterialAsset(inline_);
    ASSERT_TRUE(again && again->mainTexture);
    // Both the material and its texture have to be new. A new material around the painted texture
    // would still bring the paint back.
    EXPECT_NE(again, first);
    EXPECT_NE(again->mainTexture, painted);
    EXPECT_EQ(again->mainTexture->getPixel(1, 1), (Color32{200, 150, 100, 255}));
    EXPECT_EQ(painted->getPixel(1, 1), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(render::loadMaterialAsset(inline_), again) << "shared again from then on";
    EXPECT_EQ(render::loadTextureAsset(path), again->mainTexture);
    std::filesystem::remove(path);
}

TEST(Registry, SceneFilesCanSetTheRenderComponentsByName) {
    // The registry is global and another test in this file registers the same types, so calling
    // this twice in one process has to work.
    registerRenderTypes();
    struct Case {
        const char* type;
        const char* field;
        FieldValue value;
    };
    const Case cases[] = {
        {"MeshRenderer", "mesh", std::string("capsule")},
        {"MeshRenderer", "material", std::string("color:#112233")},
        {"MeshRenderer", "color", Color{1, 0, 0, 1}},
        {"Light", "lightType", std::string("spot")},
        {"Light", "intensity", 0.6f},
        {"Light", "spotAngle", 45.f},
        {"Camera", "depth", 2.f},
        {"Camera", "fieldOfView", 40.f},
        {"Camera", "clearFlags", std::string("depth")},
        {"Camera", "viewport", Vec4{0, 0, 0.5f, 1}},
        {"RenderSettings", "fog", true},
        {"RenderSettings", "skyTop", Color{0, 0, 1, 1}},
        {"ParticleSystem", "emission", false},
        {"ParticleSystem", "rateOverTime", 25.f},
        {"ParticleSystem", "startLifetime", 2.f},
        {"ParticleSystem", "startSize", 0.5f},
        {"ParticleSystem", "startColor", Color{1, 1, 0, 1}},
        {"ParticleSystem", "startSizeMultiplier", 3.f},
        {"ParticleRenderer", "blend", std::string("alpha")},
        {"TrailRenderer", "time", 1.5f},
        {"TrailRenderer", "alphaKeys", FieldArray{Vec2{0, 1}, Vec2{1, 0}}},
        {"Animator", "speed", 2.f},
        {"Animator", "rules", FieldArray{std::string("state == 1 -> open")}},
    };
    Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "." + c.field);
        const TypeInfo* t = Registry::global().find(c.type);
        ASSERT_NE(t, nullptr);
        const FieldInfo* f = t->field(c.field);
        ASSERT_NE(f, nullptr);
        // A fresh object per row keeps a component from an earlier row from affecting this one.
        SceneObject& o = engine.activeScene().createObject("O");
        Component* comp = o.addComponent(*t);
        ASSERT_NE(comp, nullptr);
        ASSERT_TRUE(f->set(*comp, c.value));
        FieldValue back = f->get(*comp);
        // index() tells which kind of value is held. A field set by name, such as clearFlags with
        // "depth", has to read back as a string and not as a number.
        EXPECT_EQ(back.value.index(), c.value.value.index());
    }
    // Operations that buttons and sliders bind to.
    SceneObject& lamp = engine.activeScene().createObject("Lamp");
    // This reference is used after a second component joins the same object, so components must
    // keep their address when others are added.
    Light& light = *lamp.addComponent<Light>();
    ParticleSystem& ps = *lamp.addComponent<ParticleSystem>();
    // A binding names its target as type and operation; the component is found on the object when
    // the binding is invoked.
    OpBinding slider{&lamp, "Light.setIntensity", OpArg{0.25f}};
    EXPECT_TRUE(slider.invoke());
    EXPECT_FLOAT_EQ(light.intensity, 0.25f);
    EXPECT_TRUE((OpBinding{&lamp, "Light.toggle", {}}).invoke());
    EXPECT_FALSE(light.enabled());
    EXPECT_TRUE((OpBinding{&lamp, "ParticleSystem.toggleEmission", {}}).invoke());
    EXPECT_FALSE(ps.emission);
    EXPECT_TRUE((OpBinding{&lamp, "ParticleSystem.setRateOverTime", OpArg{40.f}}).invoke());
    EXPECT_FLOAT_EQ(ps.rateOverTime, 40.f);

    const FieldInfo* mesh = Registry::global().find("MeshRenderer")->field("mesh");
    SceneObject& o = engine.activeScene().createObject("Bad");
    Component* r = o.addComponent(*Registry::global().find("MeshRenderer"));
    // A name that is no primitive makes set return false, so a misspelt mesh in a scene file can
    // be reported.
    EXPECT_FALSE(mesh->set(*r, std::string("teapot")));
}

TEST(Particles, EmitByRateLiveTheirLifetimeAndTakeTheirStartValues) {
    struct Case {
        const char* name;
        bool emission;
        float rate, lifetime, seconds;
        int expected;
    };
    // At 30 a second with a life of 0.5 s, births and deaths balance at 30 * 0.5 = 15 particles,
    // however long the system runs.
    const Case cases[] = {
        {"10 a second for 1 s", true, 10, 5, 1.0f, 10},
        {"emission off", false, 10, 5, 1.0f, 0},
        {"lifetime caps the count", true, 30, 0.5f, 2.0f, 15},
        {"rate 0", true, 0, 5, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine engine;
        ParticleSystem& ps = *engine.activeScene().createObject("P").addComponent<ParticleSystem>();
        ps.emission = c.emission;
        ps.rateOverTime = c.rate;
        ps.startLifetime = c.lifetime;
        // Time moves in steps of 0.02 s, 50 to the second. At 10 particles a second a step is
        // worth 0.2 of a particle, so the fraction has to carry over between steps or none would
        // ever appear.
        for (int i = 0; i < static_cast<int>(std::lround(c.seconds * 50)); ++i) ps.simulate(0.02f);
        EXPECT_EQ(ps.particleCount(), c.expected);
    }
    Engine engine;
    ParticleSystem& ps = *engine.activeScene().createObject("P").addComponent<ParticleSystem>();
    ps.startSize = 0.5f;
    ps.startSizeMultiplier = 4;
    ps.startColor = Color::magenta();
    ps.maxParticles = 3;
    ps.emit(10);
    // The limit wins over the request: ten are asked for and three are made.
    ASSERT_EQ(ps.particleCount(), 3);
    EXPECT_FLOAT_EQ(ps.particles()[0].size, 2.0f);
    EXPECT_EQ(ps.particles()[0].color, Color::magenta());
    ps.stop();
    EXPECT_FALSE(ps.isEmitting());
}

TEST(Trails, ColourGradientAlphaKeysAndPointLifetime) {
    Engine engine;
    SceneObject& o = engine.activeScene().createObject("T");
    TrailRenderer& t = *o.addComponent<TrailRenderer>();
    t.colors = {Color::red(), Color::blue()};
    struct Case {
        float at;
        Color expected;
    };
    for (const Case& c : {Case{0, Color::red()}, Case{0.5f, {0.5f, 0, 0.5f, 1}}, Case{1, Color::blue()}}) {
        Color got = t.colorAt(c.at);
        EXPECT_NEAR(got.r, c.expected.r, 1e-4f) << c.at;
        EXPECT_NEAR(got.b, c.expected.b, 1e-4f) << c.at;
        EXPECT_NEAR(got.a, 1, 1e-4f) << c.at;
    }
    // A key is a position along the trail and an alpha. At 0.75, halfway between the keys (0.5, 1)
    // and (1, 0), alpha is 0.5.
    t.alphaKeys = {{0, 1}, {0.5f, 1}, {1, 0}};
    EXPECT_NEAR(t.colorAt(0.25f).a, 1, 1e-4f);
    EXPECT_NEAR(t.colorAt(0.75f).a, 0.5f, 1e-4f);
    EXPECT_NEAR(t.colorAt(1).a, 0, 1e-4f);

    t.time = 1;
    t.minVertexDistance = 0.5f;
    for (int i = 0; i < 5; ++i) {
        o.transform().setLocalPosition({0.1f * i, 0, 0});  // under the minimum distance: the head follows
        // update takes the current time, not the time passed since the last call, so the values in
        // this test must keep rising.
        t.update(i * 0.1);
    }
    // The two points are the one dropped at the start and the head, which has moved 0.4 and so not
    // yet reached the 0.5 that would leave another point behind.
    EXPECT_EQ(t.positionCount(), 2);
    EXPECT_TRUE(approxEqual(t.points().front().position, {0.4f, 0, 0}, 1e-5f));
    o.transform().setLocalPosition({5, 0, 0});
    t.update(0.5);
    // The jump from 0.4 to 5 is beyond the minimum distance, so one point is added, not a row of
    // them along the way.
    EXPECT_EQ(t.positionCount(), 3);
    t.update(2.0);  // every point older than 1 s is gone; the head is dropped anew
    EXPECT_EQ(t.positionCount(), 1);
}

TEST(Animators, PlayNamedClipsAtTheirSpeedAndSwitchByParameters) {
    registerRenderTypes();
    Engine engine;
    SceneObject& o = engine.activeScene().createObject("Door");
    engine.activeScene().createObject("Hinge", &o);
    Animator& a = *o.addComponent<Animator>();
    auto clip = [](const char* text) {
        Asset<AnimationClip> c;
        c.path = text;
        c.ptr = render::loadClipAsset(text);
        return c;
    };
    a.clips = {
        clip(
            R"({"name": "idle", "tracks": [{"property": "position", "keys": [[0, 0, 0, 0], [1, 0, 1, 0]]}]})"),
               clip(R"({"name": "open", "loop": false, "tracks": [{"path": "Hinge", "property": "rotation",
                        "keys": [[0, 0, 0, 0], [2, 0, 90, 0]]}]})")};
    // A rule reads as parameter, comparison, number, then the clip to play when it holds.
    a.rules = {"state == 2 -> open", "speedy > 0.5 -> idle"};
    ASSERT_TRUE(a.clips[0] && a.clips[1]);
    engine.runFrames(1);  // onStart plays the first clip
    EXPECT_EQ(a.currentClip(), "idle");
    a.step(0.5f);
    // The frame run above already moved the clip by 1/60 s. In this track the height equals the
    // clip time, so the half-second step ends at 0.5 + 1/60.
    EXPECT_NEAR(o.transform().localPosition().y, 0.5f + 1 / 60.f, 1e-3f);

    a.setInteger("state", 2);
    EXPECT_EQ(a.getInteger("state"), 2);
    // The rule is applied before time advances: "open" starts at zero and gets the full second,
    // half of its two, which turns the hinge to 45 of 90 degrees.
    a.step(1.0f);
    EXPECT_EQ(a.currentClip(), "open");
    EXPECT_NEAR(o.find("Hinge")->transform().localEulerAngles().y, 45, 0.1f);
    a.step(5.0f);  // a clip that does not loop stops at its end
    EXPECT_FALSE(a.isPlaying());
    EXPECT_NEAR(o.find("Hinge")->transform().localEulerAngles().y, 90, 0.1f);

    a.speed = 2;
    a.play("idle");
    // The state has to leave 2 before the next frames, or the first rule would call for "open"
    // again.
    a.setInteger("state", 0);
    engine.runFrames(6);  // 6 frames of 1/60 s at speed 2 = 0.2 s of clip time
    EXPECT_NEAR(a.clipTime(), 0.2f, 1e-3f);

    LogCapture log;
    a.play("missing");
    EXPECT_EQ(a.currentClip(), "idle");
    EXPECT_TRUE(log.contains("no clip \"missing\""));
    // The key times run backwards, 1 then 0, and the track names no property. Such a text gives
    // null instead of a half-read clip.
    EXPECT_EQ(render::loadClipAsset(R"({"name": "x", "tracks": [{"keys": [[1, 0, 0, 0], [0, 0, 0, 0]]}]})"),
              nullptr);
}

TEST(Draw2DBatch, GroupsByTextureAndClipAndIntersectsClips) {
    Draw2D d;
    d.begin(100, 50);
    // The batches hold a plain pointer to the texture, so it has to live as long as they are read.
    auto tex = Texture::solid({255, 255, 255, 255});
    d.rect({0, 0, 10, 10}, Color::red());
    d.rect({10, 0, 10, 10}, Color::red());
    d.image({0, 0, 10, 10}, *tex);
    d.pushClip({5, 5, 50, 50});
    d.pushClip({0, 0, 20, 20});
    // The first clip spans 5 to 55 and the second 0 to 20 on both axes; what they share is 5 to
    // 20, a square with sides of 15.
    EXPECT_EQ(d.clip(), (Rect{5, 5, 15, 15}));
    d.rect({0, 0, 1, 1}, Color::white());
    d.popClip();
    d.popClip();
    EXPECT_EQ(d.clip(), (Rect{0, 0, 100, 50}));
    // The two red rectangles share a batch. The image starts a second by its texture, and the
    // white rectangle a third by its clip.
    ASSERT_EQ(d.batches().size(), 3u);
    // A quad is two triangles of three vertices, so two rectangles make 12.
    EXPECT_EQ(d.batches()[0].count, 12);
    EXPECT_EQ(d.batches()[1].texture, tex.get());
    EXPECT_EQ(d.quadCount(), 4);

    // An image's top row of texels lands at the top of its rectangle.
    const auto& v = d.vertices();
    EXPECT_EQ(v[12].y, 0);   // first corner of the image: top-left on screen
    // Screen y grows downward while texture v grows upward, so the corner with y = 0 needs v = 1
    // or images would stand on their heads.
    EXPECT_EQ(v[12].v, 1);   // ... with the texture's top

    LogCapture log;
    d.popClip();
    EXPECT_TRUE(log.contains("popClip without"));
    d.pushClip({200, 200, 5, 5});  // off screen: nothing is added
    d.rect({0, 0, 10, 10}, Color::red());
    // The count stays at four because the clip has no area on the 100 by 50 screen. The white
    // rectangle earlier also lay outside its clip, yet it was counted, since that clip was not
    // empty.
    EXPECT_EQ(d.quadCount(), 4);
}

}  // namespace
}  // namespace glb::test
