/*
 * Turns the arguments into a CommandLine: either a filled AppConfig to run with, or a text and
 * exit code to end on. CLI11 does the splitting and the simple checks and writes plain values
 * straight into the config. Size, seed, screenshots and render backend arrive as strings and are
 * converted after the parse by the small helpers above parseCommandLine. The first problem found
 * ends the work, so later steps can rely on what earlier ones accepted.
 */
#include "app/cli.h"

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>

#include <CLI/CLI.hpp>

namespace glb {
namespace {

// Splits at the first 'x' and requires both parts to be used up in full: "1280x720" gives 1280 and
// 720, while "1280x720x2" fails because the second number stops at the next 'x'. Each side must
// lie in 1 to 16384. The outputs may be written even when the result is false.
bool parseSize(const std::string& s, int& w, int& h) {
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    auto num = [](std::string_view t, int& out) {
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
        return ec == std::errc() && p == t.data() + t.size() && out > 0 && out <= 16384;
    };
    return num(std::string_view(s).substr(0, x), w) && num(std::string_view(s).substr(x + 1), h);
}

// Splits at the first colon, so the path may hold more of them: "120:a:b.png" is frame 120 and
// path "a:b.png". An empty frame or path is refused, and out is left alone unless the whole text
// is good.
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

// A whole number in 0 .. 2^64-1: no sign, no wrap-around, nothing after it.
bool parseSeed(const std::string& s, uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    // from_chars reports a value past 2^64-1 as an error instead of wrapping, and the end test
    // refuses trailing text such as "12a".
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

// A frame time must be a finite number of seconds, more than 0 and at most 1.
bool validFrameTime(double dt) { return std::isfinite(dt) && dt > 0 && dt <= 1.0; }

// "" when the path can name a file to read: missing is left to the reader,
// a folder is refused here.
std::string fileProblem(const std::string& option, const std::string& path) {
    // With an error_code the call does not throw; a path that cannot be examined counts as no
    // folder and passes.
    std::error_code ec;
    if (!path.empty() && std::filesystem::is_directory(path, ec))
        return option + " names a folder, not a file: " + path;
    return {};
}

// "" when a file can be written at path (its folder exists and is writable).
std::string writeProblem(const std::string& option, const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return option + " names a folder, not a file: " + path;
    fs::path dir = fs::path(path).parent_path();
    // A bare name such as "shot.png" has an empty parent, which stands for the working folder.
    if (dir.empty()) dir = ".";
    if (!fs::is_directory(dir, ec)) return option + ": the folder " + dir.string() + " does not exist";
    if (::access(dir.c_str(), W_OK) != 0) return option + ": the folder " + dir.string() + " cannot be written";
    return {};
}

}  // namespace

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine out;
    AppConfig& c = out.config;
    CLI::App app{"Glebarrow: farm work, flight missions and bicycle races.", "glebarrow"};
    app.set_version_flag("--version", std::string("glebarrow ") + GLB_VERSION);

    // Empty means the option was not given, which is why these are tested with empty() after the
    // parse.
    std::string render, size, seed;
    std::vector<std::string> shots;
    app.add_flag("--headless", c.headless, "run without a window, at a fixed frame time, deterministic");
    app.add_option("--render", render, "render backend")->check(CLI::IsMember({"window", "offscreen", "none"}));
    app.add_option("--size", size, "screen size WxH (default 1280x720)");
    app.add_option("--fixed-dt", c.fixedDt, "fixed frame time in seconds, above 0 and at most 1 (headless default 1/60)");
    // App::run takes a negative count as no limit, so the check keeps one from being typed as if
    // it were a real number of frames.
    app.add_option("--frames", c.frames, "stop after this many frames")->check(CLI::NonNegativeNumber);
    app.add_option("--seed", seed, "seed of the random generator (0 .. 18446744073709551615)");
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
        // The help and version exceptions derive from ParseError, so their handlers must come
        // before its own; otherwise both would end with code 2 on stderr.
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
    // Fills in the error result and returns a copy of it, so a failed check can end the parse in
    // one statement.
    auto bad = [&](const std::string& m) {
        out.exitNow = true;
        out.exitCode = 2;
        out.outputIsError = true;
        out.output = "glebarrow: " + m + "\nRun with --help for the options.\n";
        return out;
    };
    if (!size.empty() && !parseSize(size, c.width, c.height)) return bad("--size takes WxH, such as 1280x720");
    // Asks whether the option was given, not what it holds, so that "--fixed-dt 0" is refused
    // instead of passing for an unset value.
    if (app.count("--fixed-dt") && !validFrameTime(c.fixedDt))
        return bad("--fixed-dt takes a frame time in seconds above 0 and at most 1, such as 0.0166667");
    if (!seed.empty() && !parseSeed(seed, c.seed))
        return bad("--seed takes a whole number from 0 to 18446744073709551615");
    // The pairs refer to the strings in the config without copying them; an option that was not
    // given has an empty path and passes.
    for (const auto& [option, path] : {std::pair<const char*, const std::string&>{"--script", c.scriptPath},
                                       {"--settings", c.settingsPath}})
        if (auto m = fileProblem(option, path); !m.empty()) return bad(m);
    for (auto& s : shots) {
        Screenshot shot;
        if (!parseScreenshot(s, shot)) return bad("--screenshot takes FRAME:PATH, such as 120:shot.png");
        if (auto m = writeProblem("--screenshot", shot.path); !m.empty()) return bad(m);
        c.screenshots.push_back(shot);
    }
    if (c.headless) {
        if (render == "window") return bad("--headless runs without a window; use --render offscreen or none");
        c.render = render == "offscreen" ? RenderBackend::Offscreen : RenderBackend::None;
        // A given frame time has already been checked to be above 0, so this replaces an unset one
        // and leaves the user's choice alone.
        if (c.fixedDt <= 0) c.fixedDt = 1.0 / 60.0;
    } else if (!render.empty()) {
        // The parser admits three names, so what is left here is "window". With neither --render
        // nor --headless the config's own default stays.
        c.render = render == "offscreen" ? RenderBackend::Offscreen
                   : render == "none"    ? RenderBackend::None
                                         : RenderBackend::Window;
    }
    return out;
}

}  // namespace glb
