// A fresh folder per test under the system temp folder, removed afterwards.
#pragma once

#include <filesystem>
#include <random>
#include <string>

namespace TestSupport {

// Creates a uniquely named folder on construction and deletes it with its contents on destruction,
// so what a test writes there lasts as long as the object. Not copyable: a copy's destructor would
// delete the folder under the other.
class TempDir {
  public:
    TempDir() {
        std::random_device random;
        _path = std::filesystem::temp_directory_path() /
                ("tileloop-test-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(_path);
    }
    ~TempDir() {
        // With an error_code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return _path; }
    std::filesystem::path operator/(const std::string& name) const { return _path / name; }

  private:
    std::filesystem::path _path;
};

}  // namespace TestSupport
