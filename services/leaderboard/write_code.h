// The board's private write code: the last segment of the game's private
// address. It comes from a file or the environment (never the command line,
// where other users of the machine see it, and never from the repository),
// is compared in constant time and is never written to the log.
#pragma once

#include <string>
#include <string_view>

namespace glb::leaderboard {

inline constexpr const char* kWriteCodeEnv = "GLB_LEADERBOARD_WRITE_CODE";
inline constexpr std::size_t kMinWriteCodeLength = 16;
inline constexpr std::size_t kMaxWriteCodeLength = 128;

// True when `given` equals `expected`. The time taken depends only on the
// length of `expected`, never on where the two first differ or on `given`'s length.
bool sameCode(std::string_view given, std::string_view expected);

// Checks a code: 16 to 128 characters from A-Z a-z 0-9 - _ (so it is one path
// segment that needs no escaping). Empty = fine, otherwise the reason.
std::string checkWriteCode(std::string_view code);

// Reads the code from `path` (one line; a trailing line break is dropped), or
// from the environment variable when `path` is empty. False and a reason
// (which never holds the code) when there is none or it is unfit.
bool loadWriteCode(const std::string& path, std::string& code, std::string& error);

}  // namespace glb::leaderboard
