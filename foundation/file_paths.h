// Path and file-name helpers against the program folder: existence tests,
// relative and full paths, device names and safe file names made from texts
// (channel names, nicks and other text that servers and peers send).
#pragma once
#include <cstddef>

// 1 when path exists as asked: flags bit 1 a file, bit 2 a folder (3 either).
// Every '/' in the caller's path becomes '\'. A path with '*' or '?' gives 0;
// 'c:' tests 'c:\' and 'folder\' tests 'folder\.'. On the new shell a device
// name counts as existing.
int PathExists(char *path, int flags);

// The part of path after the program folder when path begins with it
// (compared without regard to case), else path itself. Every '/' in path
// becomes '\'.
char *PathRelativeToProgramDir(char *path);

// Turns '/' into '\' and puts the program folder in front of a path that has
// no ':' and does not begin with two backslashes; cut to size bytes.
// Returns path.
char *ExpandProgramPath(char *path, size_t size);
template <size_t N> inline char *ExpandProgramPath(char (&path)[N]) { return ExpandProgramPath(path, N); }

// Writes the full path of path into out (size bytes; path and out may be
// the same buffer): a path with a drive or a leading '\' stays as it is, a
// bare name lies in the program folder and a relative folder is taken under
// it. 0 for an empty or over-long path (out empty), else 1.
int MakeFullPath(const char *path, char *out, size_t size);
template <size_t N> inline int MakeFullPath(const char *path, char (&out)[N]) { return MakeFullPath(path, out, N); }
// As MakeFullPath, and 0 also when the path has no file-name part.
int MakeFullFilePath(const char *path, char *out, size_t size);
template <size_t N> inline int MakeFullFilePath(const char *path, char (&out)[N]) { return MakeFullFilePath(path, out, N); }

// 1 when the name (a file name or a path) names a device rather than a
// file: a fixed device name (CON, NUL, COM1, ...; see file_names.h) with any
// extension, or a name that the system opens or knows as a character
// device or pipe (the extension left out for those tests).
int IsDeviceName(const char *name);

// Changes the file name (size bytes) in place until it names no device: the
// character before the first '.' of its last component becomes '_', or '_'
// is appended when it has no '.'. 1 when the name is usable, 0 when it still
// names a device.
int AvoidDeviceFileName(char *name, size_t size);
template <size_t N> inline int AvoidDeviceFileName(char (&name)[N]) { return AvoidDeviceFileName(name, N); }

// Makes a text usable as a file name in place: a leading '.' becomes '_', a
// leading channel-type character is kept (unless a file name may not hold
// it), and every character a file name may not hold (\ / : * ? " < > | and
// the control codes) becomes '_'; with the strict file-name setting every
// character that is not a letter or digit does. A fixed device name that
// results is changed as by AvoidDeviceFileName, without growing the text.
void MakeSafeFileName(char *text);
