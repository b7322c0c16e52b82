#pragma once
// ArgumentRecorder: a stand-in for the desktop URL opener. It writes a small shell script
// that records the arguments it was started with (count, then each one NUL-terminated) to
// a file, so a test sees exactly the argv the launcher passed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace cd {

class ArgumentRecorder {
  public:
    ArgumentRecorder() {
        std::string pattern =
            (std::filesystem::path(testing::TempDir()) / "citydrive-services-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        folder_ = pattern;
        script_ = folder_ / "record-args";
        std::ofstream out(script_);
        out << "#!/bin/sh\n"
               "out=\"$CITYDRIVE_RECORDED_ARGS\"\n"
               "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\0' \"$a\"; done; } "
               "> \"$out.part\" && mv \"$out.part\" \"$out\"\n";
        out.close();
        ::chmod(script_.c_str(), 0755);
    }
    ~ArgumentRecorder() {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        ::unsetenv("CITYDRIVE_RECORDED_ARGS");
    }
    ArgumentRecorder(const ArgumentRecorder&) = delete;
    ArgumentRecorder& operator=(const ArgumentRecorder&) = delete;

    const std::filesystem::path& Folder() const { return folder_; }
    const std::filesystem::path& Script() const { return script_; }

    // Points the next started script at a new output file named `name`.
    std::filesystem::path Expect(const std::string& name) {
        std::filesystem::path file = folder_ / name;
        ::setenv("CITYDRIVE_RECORDED_ARGS", file.c_str(), 1);
        return file;
    }

    // The arguments recorded in `file`, waiting up to `timeout` for the detached script.
    static std::optional<std::vector<std::string>> Read(
        const std::filesystem::path& file,
        std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!std::filesystem::exists(file)) {
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::ifstream in(file, std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t newline = all.find('\n');
        size_t count = std::stoul(all.substr(0, newline));
        std::vector<std::string> args;
        size_t pos = newline + 1;
        while (pos < all.size()) {
            size_t end = all.find('\0', pos);
            args.push_back(all.substr(pos, end - pos));
            pos = end + 1;
        }
        if (args.size() != count) ADD_FAILURE() << "recorded " << args.size() << " of " << count;
        return args;
    }

  private:
    std::filesystem::path folder_;
    std::filesystem::path script_;
};

}  // namespace cd
