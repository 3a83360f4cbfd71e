// A throwaway content folder for the content tests, and an engine whose scene
// manager reads from it.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/content/content.h"
#include "engine/core/core.h"
#include "tests/engine/content/gadget.h"

namespace glb::test {

// Supplies content tests with input and an engine to load it into. Input is either a fixture
// folder in the source tree or a ContentDir that the test fills itself. useContent() gives the
// scene manager the folder's build list and scene source, enter() switches to one of its scenes,
// and componentAt() reads the result back by path. useContent() has to come before enter(), which
// loads from whatever source is set.
inline std::string fixtureDir(const std::string& name) {
    return std::string(GLB_SOURCE_DIR) + "/tests/engine/content/fixtures/" + name;
}

class ContentDir {
public:
    ContentDir() {
        static int n = 0;
        // The process id keeps test binaries that run side by side apart, and the counter does so
        // within one process: the second folder of process 123 is glb-content-123-1.
        path_ = std::filesystem::temp_directory_path() /
                ("glb-content-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_ / "scenes");
        std::filesystem::create_directories(path_ / "prefabs");
    }
    ~ContentDir() {
        std::error_code ec;
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the whole test run.
        std::filesystem::remove_all(path_, ec);
    }
    ContentDir(const ContentDir&) = delete;
    ContentDir& operator=(const ContentDir&) = delete;

    std::string path() const { return path_.string(); }
    void write(const std::string& relative, const std::string& text) const {
        std::ofstream(path_ / relative, std::ios::binary) << text;
    }
    void remove(const std::string& relative) const { std::filesystem::remove(path_ / relative); }

private:
    std::filesystem::path path_;
};

class ContentTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { registerGadgetTypes(); }
    ContentTest() { logging::setEcho(false); }
    ~ContentTest() override { logging::setEcho(true); }

    // Points the engine's scene manager at a content folder (its build.json).
    std::shared_ptr<FileSceneSource> useContent(const std::string& dir) {
        auto source = std::make_shared<FileSceneSource>(dir);
        engine.scenes().setBuild(readBuild(dir));
        engine.scenes().setSource(source);
        return source;
    }
    // Loads a scene immediately and runs the frame that switches to it.
    void enter(const std::string& name) {
        engine.scenes().load(name);
        engine.runFrame();
    }
    Scene& scene() { return engine.activeScene(); }

    // Declared before engine, so it is built first and destroyed last and spans the engine's whole
    // life.
    LogCapture log;
    Engine engine;
};

template <class T>
T* componentAt(Scene& s, const std::string& path) {
    SceneObject* o = s.find(path);
    return o ? o->getComponent<T>() : nullptr;
}

}  // namespace glb::test
