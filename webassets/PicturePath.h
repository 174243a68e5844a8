#pragma once
// Where a question picture lives in the cache. The question identifier and the
// file name both come from the cloud, so neither may steer the path out of the
// cache folder.
#include <optional>
#include <string>
#include <string_view>

namespace Quiz {

// The file name of a picture address: the last segment of its path as written
// (percent-escapes kept), or, when that is empty, the text after the last "/".
// Nothing when the address has no "/" at all.
std::optional<std::string> PictureFileName(std::string_view url);

// One path segment made safe: "/", "\", NUL, control characters and a segment
// of only dots are percent-encoded, so the result names one entry inside its
// folder. Ordinary names, percent-escapes included, are kept as they are.
std::string SafePathSegment(std::string_view segment);

// root + safe(id) + "/" + safe(name), or nothing when the name is empty or the
// result would not lie inside `root`.
std::optional<std::string> PictureCachePath(const std::string& root, std::string_view id,
                                            std::string_view name);

}  // namespace Quiz
