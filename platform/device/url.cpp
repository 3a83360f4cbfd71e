/*
 * Escapes and unescapes text byte by byte, and splits a plain http address into host, port and
 * target. Decoding an encoded segment gives back the original bytes. The parser leaves escapes in
 * the address as they are, so callers encode segments before building it.
 */
#include "platform/device/url.h"

#include <charconv>

namespace glb {

namespace {
bool unreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::string percentEncodeSegment(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Unsigned, so byte 0xE9 indexes kHex with 14 and 9 and gives "%E9"; a negative char would
        // index outside the table.
        auto c = static_cast<unsigned char>(ch);
        if (unreserved(c)) {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    return out;
}

std::string percentDecode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Both digits must exist: "%2F" passes with i + 2 = 2 below size 3, while "%2" is copied
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(static_cast<char>(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

std::optional<HttpUrl> parseHttpUrl(std::string_view url) {
    constexpr std::string_view scheme = "http://";
    if (url.substr(0, scheme.size()) != scheme) return std::nullopt;
    // Checks the target as well as the host; the cast lets bytes above 0x7F through where char is
    // signed.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return std::nullopt;
    std::string_view rest = url.substr(scheme.size());
    std::size_t slash = rest.find_first_of("/?");
    std::string_view authority = rest.substr(0, slash);
    HttpUrl out;
    out.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (out.target[0] == '?') out.target = "/" + out.target;
    if (authority.find('@') != std::string_view::npos) return std::nullopt;
    std::size_t colon = authority.rfind(':');
    std::string_view host = authority.substr(0, colon);
    if (colon != std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        int p = 0;
        auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), p);
        // Parsing must consume the whole port text: "80x" reads as 80 but stops early and is
        // refused, as is a bare colon.
        if (port.empty() || ec != std::errc() || end != port.data() + port.size() || p < 1 || p > 65535)
            return std::nullopt;
        out.port = p;
    }
    if (host.empty()) return std::nullopt;
    out.host = std::string(host);
    return out;
}

}  // namespace glb
