// Small address helpers for the web client: our own percent-encoding of path
// segments (the HTTP library leaves reserved characters such as "/" alone) and
// a parser for the plain http:// addresses we use.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glb {

// Keeps the unreserved characters (A-Z a-z 0-9 - . _ ~) and writes every other
// byte as %XX (upper-case hex), so "/", "|" and spaces stay inside one segment.
std::string percentEncodeSegment(std::string_view text);
// The reverse; malformed escapes are kept as they stand.
std::string percentDecode(std::string_view text);

struct HttpUrl {
    std::string host;
    int port = 80;
    std::string target;  // path and query, at least "/"
};

// "http://host[:port][/path]"; nullopt for anything else (other schemes,
// missing host, bad port, spaces or control characters).
std::optional<HttpUrl> parseHttpUrl(std::string_view url);

}  // namespace glb
