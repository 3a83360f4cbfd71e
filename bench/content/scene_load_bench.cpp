// Loading a scene of 2,000 objects from JSON: reading and parsing the file
// (what a background load does off the main thread), building the objects
// (always on the main thread), and the two together. Variants: plain objects
// with a component of several fields and path references, prefab placements,
// and a repeat grid.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/content/content.h"
#include "engine/core/core.h"
#include "tests/engine/content/gadget.h"

namespace glb {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// 20 groups of 100 objects, each with a Gadget whose references name its
// group and the sibling before it: 2,020 objects.
json treeScene() {
    // The targets form a ring within each group: Item0 names Item99, which comes later in the
    // file, and the others name the item before them. For g = 2 and i = 5 the references are
    // "/Group2" and "/Group2/Item4", and the position is (7.5, 0, 4).
    json objects = json::array();
    for (int g = 0; g < 20; ++g) {
        std::string group = "Group" + std::to_string(g);
        json children = json::array();
        for (int i = 0; i < 100; ++i) {
            json gadget = {{"type", "Gadget"},
                           {"count", i},
                           {"speed", 0.5 * i},
                           {"label", "item " + std::to_string(i)},
                           {"offset", {i, 0, g}},
                           {"tint", "#80C0FF"},
                           {"mode", "Fast"},
                           {"needed", "/" + group},
                           {"target", "/" + group + "/Item" + std::to_string(i == 0 ? 99 : i - 1)}};
            // json::array is spelled out because nlohmann has to guess what a brace list means,
            // and a list of pairs that start with a string becomes an object.
            children.push_back({{"name", "Item" + std::to_string(i)},
                                {"position", {i * 1.5, 0, g * 2.0}},
                                {"components", json::array({gadget})}});
        }
        objects.push_back({{"name", group}, {"children", children}});
    }
    return {{"objects", objects}};
}

// 1,000 placements of a two-object prefab with an internal reference: 2,000 objects.
json prefabScene() {
    // The placements fill a grid 40 wide and 25 deep: i = 85 lands at (5, 0, 2). Each carries a
    // Gadget entry with its own count.
    json objects = json::array();
    for (int i = 0; i < 1000; ++i)
        objects.push_back({{"prefab", "crate"},
                           {"name", "Crate" + std::to_string(i)},
                           {"position", {i % 40, 0, i / 40}},
                           {"components", json::array({{{"type", "Gadget"}, {"count", i}}})}});
    return {{"objects", objects}};
}

// One entry laid out 40 x 50: 2,000 objects.
json repeatScene() {
    // The file holds a single entry, so there is little to parse while the build still makes 40 *
    // 50 objects. That sets the two costs apart.
    return {{"objects",
             json::array({{{"name", "Piece"},
                           {"tag", "plough"},
                           {"repeat", {{"count", {40, 50}}, {"step", {1.5, 0, 1.5}}}},
                           {"components", json::array({{{"type", "Gadget"}, {"needed", "/Piece"}, {"count", 3}}})}}})}};
}

// The paths use the prefab's own root name, though the placements are called Crate0, Crate1 and so
// on, so they refer to objects inside the prefab.
const json kCrate = {{"name", "Crate"},
                     {"components", json::array({{{"type", "Gadget"}, {"needed", "/Crate"}, {"target", "/Crate/Lid"}}})},
                     {"children", json::array({{{"name", "Lid"}, {"components", json::array({{{"type", "Marker"}}})}}})}};

// A content folder on disk for the life of the object. The folder name depends on the process
// alone, so two of these must not be alive at once in one process: the first to go would delete
// the other's files.
class Content {
public:
    Content() {
        // The benchmark library may call a benchmark function several times, and each call makes a
        // Content, so the type registration is held to once per process.
        static bool registered = false;
        if (!registered) {
            test::registerGadgetTypes();
            logging::setEcho(false);
            registered = true;
        }
        dir_ = fs::temp_directory_path() / ("glb-bench-content-" + std::to_string(::getpid()));
        // The folders must exist before the writes, since an ofstream does not create them.
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "prefabs");
        write("build.json", json{{"scenes", {"tree", "prefabs", "repeat"}}});
        write("scenes/tree.json", treeScene());
        write("scenes/prefabs.json", prefabScene());
        write("scenes/repeat.json", repeatScene());
        write("prefabs/crate.json", kCrate);
    }
    ~Content() { fs::remove_all(dir_); }
    std::string dir() const { return dir_.string(); }

private:
    // The stream is a temporary, so the file is flushed and closed by the end of the statement and
    // can be read at once. The indent of 1 adds line breaks and spaces, which count in the
    // reported file sizes.
    void write(const std::string& rel, const json& j) { std::ofstream(dir_ / rel) << j.dump(1); }
    fs::path dir_;
};

// Indexed by the benchmark argument. The names must match the scene files and the build list that
// Content writes.
const char* kScenes[] = {"tree", "prefabs", "repeat"};

void BM_ParseScene(benchmark::State& state) {
    Content content;
    FileSceneSource source(content.dir());
    const std::string name = kScenes[state.range(0)];
    // The result is handed to DoNotOptimize so that the compiler cannot drop the work being timed.
    for (auto _ : state) benchmark::DoNotOptimize(source.prepare(name));
    const auto bytes = fs::file_size(source.scenePath(name));
    // One pass reads the whole file, so the throughput is the file size times the number of
    // passes.
    state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
    state.SetLabel(name + ", " + std::to_string(bytes / 1024) + " KiB");
}

void BM_BuildScene(benchmark::State& state) {
    Content content;
    Engine engine;
    FileSceneSource source(content.dir());
    const std::string name = kScenes[state.range(0)];
    // Prepared once, outside the timed loop, and used again for each pass, so reading and parsing
    // stay out of the build time.
    auto prepared = source.prepare(name);
    std::size_t objects = 0;
    for (auto _ : state) {
        Scene scene(name, 0);
        source.instantiate(scene, prepared);
        // Counting the objects, looking for problems and shutting the scene down are kept out of
        // the measured time.
        state.PauseTiming();
        objects = scene.allObjects().size();
        if (!source.lastProblems().empty()) state.SkipWithError(source.lastProblems().front().text().c_str());
        scene.shutDown();
        state.ResumeTiming();
    }
    state.SetLabel(name + ", " + std::to_string(objects) + " objects");
}

// Through the scene manager, as the game loads: read, build, go live, one frame.
void BM_LoadScene(benchmark::State& state) {
    Content content;
    Engine engine;
    auto source = std::make_shared<FileSceneSource>(content.dir());
    // The build list and the source are set before the first load, as App::run does.
    engine.scenes().setBuild(readBuild(content.dir()));
    engine.scenes().setSource(source);
    const std::string name = kScenes[state.range(0)];
    for (auto _ : state) {
        // The load and the frame after it are timed together with no pause, so the figure includes
        // the frame's own work as well as the loading.
        engine.scenes().load(name);
        engine.runFrame();
    }
    state.SetLabel(name + ", " + std::to_string(engine.activeScene().allObjects().size()) + " objects");
}

// DenseRange includes both ends, so 0 to 2 covers the three entries of kScenes; a further scene
// needs a higher end here and in the two lines below.
BENCHMARK(BM_ParseScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadScene)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace glb
