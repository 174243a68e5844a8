/*
 * Calls the tool's Main inside the test process, with string streams in place of the standard
 * ones, and returns its exit code with both outputs. Files for a command live in a temporary
 * folder named after the process and the running test. A test writes input there, passes the paths
 * as arguments and reads results back as raw bytes.
 */
#pragma once
// Runs nuvadmin in-process on a scratch folder of the test's own.
#include <unistd.h>

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/nuvadmin/Verb.h"

namespace nuvadmin::testing {

struct AdminResult {
    int code;
    std::string out;
    std::string err;
};

inline AdminResult Admin(const std::vector<std::string>& args, const std::string& input = {}) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int code = Main(args, in, out, err);
    return {code, out.str(), err.str()};
}

// A scratch folder removed at the end of the test.
class ScratchFolder {
public:
    ScratchFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        // Names of parameterised tests contain slashes, which would turn one folder name into
        // nested folders: "Suite/Case/0" becomes "Suite_Case_0".
        for (char& c : name) {
            if (c == '/') {
                c = '_';
            }
        }
        path_ = std::filesystem::temp_directory_path() /
                ("nuvadmin_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { std::filesystem::remove_all(path_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

    std::string Write(const std::string& name, const std::string& text) const {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the caller gets the path to pass on.
        std::ofstream(path_ / name, std::ios::binary) << text;
        return (path_ / name).string();
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace nuvadmin::testing
