/*
 * Makes a uniquely named folder when the object is built, reads, writes and lists files in it, and
 * deletes the whole tree when the object goes. All paths are joined by plain appending, so folder
 * paths must end in a separator. File errors are not reported: a failed write does nothing and a
 * failed read gives empty text.
 */
#include "tests/support/temp_folder.h"

#include <windows.h>

#include <cstdio>

// Goes depth first, because RemoveDirectoryA removes only empty folders.
static void RemoveTree(const std::string &dir)
{
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string n = fd.cFileName;
            // Following "." or ".." would recurse without end or climb out of the folder.
            if (n == "." || n == "..") continue;
            std::string p = dir + n;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(p + "\\");
            } else {
                // DeleteFileA refuses read-only files, so the attribute is cleared first.
                SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(p.c_str());
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

TempFolder::TempFolder()
{
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    static unsigned counter;
    // Creation fails if the name exists, so the counter moves on to the next one.
    for (;;) {
        char name[MAX_PATH];
        snprintf(name, sizeof name, "%sclient-test-%lu-%u\\", base, GetCurrentProcessId(), ++counter);
        if (CreateDirectoryA(name, nullptr)) { path_ = name; break; }
    }
}

TempFolder::~TempFolder() { RemoveTree(path_); }

void TempFolder::write(const std::string &name, const std::string &bytes) const
{
    FILE *f = fopen(file(name).c_str(), "wb");
    if (!f) return;
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
}

std::string TempFolder::read(const std::string &name) const
{
    std::string out;
    FILE *f = fopen(file(name).c_str(), "rb");
    if (!f) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    fclose(f);
    return out;
}

std::vector<std::string> TempFolder::files(const std::string &folder) const
{
    std::string dir = folder.empty() ? path_ : folder;
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/') dir += '\\';
    std::vector<std::string> names;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "*").c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        std::string n = fd.cFileName;
        if (n != "." && n != "..") names.push_back(n);
    } while (FindNextFileA(h, &fd));
    FindClose(h);
    return names;
}
