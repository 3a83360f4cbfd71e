#include "app/cli.h"

#include <charconv>

#include <CLI/CLI.hpp>

namespace glb {
namespace {

bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto num = [](std::string_view t, int& out) {
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && p == t.data() + t.size() && out > 0 && out <= 16384;
    };
    return num(std::string_view(s).substr(0, x), w) && num(std::string_view(s).substr(x + 1), h);
}

bool parseScreenshot(const std::string& s, Screenshot& out) {
    auto colon = s.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == s.size()) return false;
    int64_t frame = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + colon, frame);
    if (ec != std::errc() || p != s.data() + colon || frame < 0) return false;
    out.frame = frame;
    out.path = s.substr(colon + 1);
    return true;
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine out;
    AppConfig& c = out.config;
    CLI::App app{"Glebarrow: farm work, flight missions and bicycle races.", "glebarrow"};
    app.set_version_flag("--version", std::string("glebarrow ") + GLB_VERSION);

    std::string render, size, fixedDt;
    std::vector<std::string> shots;
    app.add_flag("--headless", c.headless, "run without a window, at a fixed frame time, deterministic");
    app.add_option("--render", render, "render backend")->check(CLI::IsMember({"window", "offscreen", "none"}));
    app.add_option("--size", size, "screen size WxH (default 1280x720)");
    app.add_option("--fixed-dt", c.fixedDt, "fixed frame time in seconds (headless default 1/60)")
        ->check(CLI::PositiveNumber);
    app.add_option("--frames", c.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", c.seed, "seed of the random generator");
    app.add_option("--profile", c.profilePath, "the stored profile file (\":memory:\" keeps it in memory)");
    app.add_option("--settings", c.settingsPath, "deployment settings file (default content/settings.json)");
    app.add_option("--content", c.contentDir,
                   "content folder (default: $GLB_CONTENT_DIR, the installed data folder, or the content "
                   "folder above the executable)");
    app.add_option("--scene", c.startScene, "scene to open first (default: build position 0)");
    app.add_option("--script", c.scriptPath, "script to run (JSON Lines)");
    app.add_option("--trace", c.tracePath, "write a trace (JSON Lines) to this file");
    app.add_option("--screenshot", shots, "write a screenshot at a frame, FRAME:PATH (repeatable)");
    app.add_flag("--check-content", out.checkContent, "load every scene of the build and report problems");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out.exitNow = true;
        out.output = app.help();
        return out;
    } catch (const CLI::CallForVersion& e) {
        out.exitNow = true;
        out.output = std::string(e.what()) + "\n";
        return out;
    } catch (const CLI::ParseError& e) {
        out.exitNow = true;
        out.exitCode = 2;
        out.outputIsError = true;
        out.output = std::string("glebarrow: ") + e.what() + "\nRun with --help for the options.\n";
        return out;
    }
    auto bad = [&](const std::string& m) {
        out.exitNow = true;
        out.exitCode = 2;
        out.outputIsError = true;
        out.output = "glebarrow: " + m + "\nRun with --help for the options.\n";
        return out;
    };
    if (!size.empty() && !parseSize(size, c.width, c.height)) return bad("--size takes WxH, such as 1280x720");
    for (auto& s : shots) {
        Screenshot shot;
        if (!parseScreenshot(s, shot)) return bad("--screenshot takes FRAME:PATH, such as 120:shot.png");
        c.screenshots.push_back(shot);
    }
    if (c.headless) {
        if (render == "window") return bad("--headless runs without a window; use --render offscreen or none");
        c.render = render == "offscreen" ? RenderBackend::Offscreen : RenderBackend::None;
        if (c.fixedDt <= 0) c.fixedDt = 1.0 / 60.0;
    } else if (!render.empty()) {
        c.render = render == "offscreen" ? RenderBackend::Offscreen
                   : render == "none"    ? RenderBackend::None
                                         : RenderBackend::Window;
    }
    return out;
}

}  // namespace glb
