// A fresh folder for one test, under the system's temporary folder, removed
// with everything in it when the object goes.
#pragma once
#include <string>
#include <vector>

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    // The folder's path with a trailing '\'.
    const std::string &path() const { return path_; }
    // path() + name.
    std::string file(const std::string &name) const { return path_ + name; }
    // Writes (replaces) a file in the folder with the given bytes.
    void write(const std::string &name, const std::string &bytes) const;
    // The whole content of a file in the folder, empty when it is missing.
    std::string read(const std::string &name) const;
    // The names of the files and folders in a folder (this one by default).
    std::vector<std::string> files(const std::string &folder = std::string()) const;

private:
    std::string path_;
};
