// The content folder of a run: what was set wins, then $GLB_CONTENT_DIR, then
// a content folder (one that holds build.json) beside or above the executable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/content_folder.h"

namespace glb {
namespace {

namespace fs = std::filesystem;

class ContentFolder : public ::testing::Test {
protected:
    ContentFolder() {
        if (const char* env = std::getenv("GLB_CONTENT_DIR")) savedEnv_ = env;
        ::unsetenv("GLB_CONTENT_DIR");
        setContentFolder("");
    }
    ~ContentFolder() override {
        if (savedEnv_.empty()) ::unsetenv("GLB_CONTENT_DIR");
        else ::setenv("GLB_CONTENT_DIR", savedEnv_.c_str(), 1);
        setContentFolder("");
    }
    std::string savedEnv_;
};

TEST_F(ContentFolder, TheFolderAboveTheExecutableIsFoundWithoutTheSourcePath) {
    // The test binary sits in the build folder, under the source tree or
    // beside the content link a build elsewhere makes.
    const fs::path found = findContentFolder();
    EXPECT_TRUE(fs::is_regular_file(found / "build.json")) << found;
    EXPECT_TRUE(fs::equivalent(found, fs::path(GLB_SOURCE_DIR) / "content")) << found;
    EXPECT_EQ(contentFolder(), found.string());
}

TEST_F(ContentFolder, WhatWasSetWinsAndEmptyGoesBackToLookingItUp) {
    ::setenv("GLB_CONTENT_DIR", "/from/the/environment", 1);
    EXPECT_EQ(findContentFolder(), "/from/the/environment");
    EXPECT_EQ(contentFolder(), "/from/the/environment");
    setContentFolder("/given/on/the/command/line");
    EXPECT_EQ(contentFolder(), "/given/on/the/command/line");
    EXPECT_EQ(findContentFolder(), "/from/the/environment") << "the lookup ignores what was set";
    setContentFolder("");
    ::unsetenv("GLB_CONTENT_DIR");
    EXPECT_NE(contentFolder(), "/from/the/environment");
}

}  // namespace
}  // namespace glb
