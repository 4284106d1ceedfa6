// A temporary folder for one test, removed when it goes out of scope. The test may make it the
// current directory (the engine takes relative paths from the project's folder).
#pragma once

#include <filesystem>
#include <string>

class ScratchFolder {
  public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // Writes a file with exactly these bytes.
    void Write(const std::string& name, const std::string& bytes) const;
    std::string Read(const std::string& name) const;
    void Enter() const;  // makes it the current directory

  private:
    std::filesystem::path path_;
};
