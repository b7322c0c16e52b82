/*
 * Gives a test a private directory on disk, plus helpers that write and read whole files as raw
 * bytes. The constructor creates the directory, operator/ builds paths below it, and the
 * destructor deletes the tree, so a path taken from it is of use only while the object lives.
 */
#pragma once
// TempFolder: a fresh folder under the test temp directory, removed with everything in it
// when the fixture ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace cd {

class TempFolder {
  public:
    TempFolder() {
        // mkdtemp overwrites the X characters in this buffer with the name it picked, so path_ can
        // be set only after the call.
        std::string pattern = std::filesystem::path(testing::TempDir()) / "citydrive-store-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern;
    }
    ~TempFolder() {
        std::error_code ec;
        // Tests may leave folders without write permission behind.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        // The error_code overload reports a failure in ec instead of throwing, since an exception
        // leaving a destructor would end the test program.
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace cd
