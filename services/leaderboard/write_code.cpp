/*
 * Gets the write code from a file or the environment, hands it on only when its length and
 * characters pass the check, and compares a submitted code with it without stopping at the first
 * difference.
 */
#include "services/leaderboard/write_code.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace glb::leaderboard {

bool sameCode(std::string_view given, std::string_view expected) {
    // Every byte of `expected` is visited; `given` is read at a wrapped index
    // so its length changes nothing but the outcome.
    volatile unsigned char diff = given.size() == expected.size() ? 0 : 1;
    // Wrapping alone would let "ab" match an expected "abab", since every byte agrees; only the 1
    // that `diff` starts with for unequal sizes refuses it.
    const std::size_t n = given.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // An empty `given` must not reach `i % n`, which would divide by zero.
        unsigned char g = n ? static_cast<unsigned char>(given[i % n]) : 0;
        diff = diff | (g ^ static_cast<unsigned char>(expected[i]));
    }
    // With an empty `expected` the loop never runs and an empty `given` would match, so that case
    // is refused here.
    return diff == 0 && !expected.empty();
}

std::string checkWriteCode(std::string_view code) {
    if (code.size() < kMinWriteCodeLength) return "the write code is shorter than 16 characters";
    if (code.size() > kMaxWriteCodeLength) return "the write code is longer than 128 characters";
    for (char c : code) {
        bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) return "the write code may hold only A-Z a-z 0-9 - _";
    }
    return {};
}

bool loadWriteCode(const std::string& path, std::string& code, std::string& error) {
    // A path that cannot be read is an error; the environment is not tried in its place.
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read the write code file " + path;
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        code = text.str();
        while (!code.empty() && (code.back() == '\n' || code.back() == '\r')) code.pop_back();
    } else if (const char* env = std::getenv(kWriteCodeEnv)) {
        code = env;
    } else {
        error = std::string("no write code: give --write-code-file PATH or set ") + kWriteCodeEnv;
        return false;
    }
    error = checkWriteCode(code);
    if (!error.empty()) {
        code.clear();
        return false;
    }
    return true;
}

}  // namespace glb::leaderboard
