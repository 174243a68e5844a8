/*
 * Turns a question identifier and a picture address into a cache path by text work alone, without
 * touching the disk. PictureFileName supplies the name, SafePathSegment escapes it and the
 * identifier, and PictureCachePath joins them and checks the result against the root.
 */
#include "webassets/PicturePath.h"

#include <filesystem>

namespace Quiz {

std::optional<std::string> PictureFileName(std::string_view url) {
    const auto lastSlash = url.rfind('/');
    if (lastSlash == std::string_view::npos) {
        return std::nullopt;
    }
    // The path starts after "scheme://authority"; it ends at a query or fragment.
    std::size_t pathStart = 0;
    if (const auto scheme = url.find("://"); scheme != std::string_view::npos) {
        const auto authorityEnd = url.find_first_of("/?#", scheme + 3);
        pathStart = authorityEnd == std::string_view::npos ? url.size() : authorityEnd;
    }
    std::size_t pathEnd = url.find_first_of("?#", pathStart);
    if (pathEnd == std::string_view::npos) {
        pathEnd = url.size();
    }
    const std::string_view path = url.substr(pathStart, pathEnd - pathStart);
    const auto segmentStart = path.rfind('/');
    const std::string_view segment =
        segmentStart == std::string_view::npos ? path : path.substr(segmentStart + 1);
    if (!segment.empty()) {
        return std::string(segment);
    }
    return std::string(url.substr(lastSlash + 1));
}

std::string SafePathSegment(std::string_view segment) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    // ".." becomes "%2E%2E", while the dot in "a.png" stays.
    const bool onlyDots =
        !segment.empty() && segment.find_first_not_of('.') == std::string_view::npos;
    std::string out;
    out.reserve(segment.size());
    for (const char ch : segment) {
        // As a signed char, a UTF-8 byte above 0x7F would be negative and wrongly count as a
        // control character.
        const auto c = static_cast<unsigned char>(ch);
        const bool encode =
            c < 0x20 || c == 0x7F || c == '/' || c == '\\' || (onlyDots && c == '.');
        if (encode) {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 0xF];
        } else {
            out += ch;
        }
    }
    return out;
}

std::optional<std::string> PictureCachePath(const std::string& root, std::string_view id,
                                            std::string_view name) {
    if (name.empty()) {
        return std::nullopt;
    }
    // `root` must bring its own trailing slash, as none is added here.
    std::string full = root + SafePathSegment(id) + "/" + SafePathSegment(name);
    namespace fs = std::filesystem;
    const fs::path base = fs::path(root).lexically_normal();
    const fs::path normal = fs::path(full).lexically_normal();
    const fs::path relative = normal.lexically_relative(base);
    // A second barrier behind the escaping, comparing normalised paths so that "." and ".." cannot
    // hide where the result leads.
    if (relative.empty() || relative.is_absolute() || *relative.begin() == "..") {
        return std::nullopt;
    }
    for (const auto& part : relative) {
        if (part == ".." || part == ".") {
            return std::nullopt;
        }
    }
    return full;
}

}  // namespace Quiz
