// The program folder and the file system as the program sees it. Paths inside the program keep backslashes
// ("gui\arrow.bmp", "<folder>\log.txt"); every file the program opens goes through here, where backslashes become
// '/'. Names that come from data files or peers must pass IsSafeName before they become a path.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace host {

const size_t kMaxPath = 4096;

// The running executable's full path ("/usr/games/kabolter"); false when it cannot be had.
bool        ExecutableFile(char* out, size_t size);

// The program folder with its trailing '/': KABOLTER_HOME when set, else the executable's folder; "" when
// neither can be had. Cached after the first call.
const char* ProgramFolder();
void        SetProgramFolder(const char* folder);   // override (tests); null or "" returns to the default

// A relative name without '..' parts, drive letters or control characters, not empty and not absolute.
bool        IsSafeName(const char* name);

// Program path (either separator) to file-system path: backslashes become '/'. False when it does not fit.
bool        MapPath(const char* path, char* out, size_t size);
// Program folder + a safe name; false for an unsafe name or one that does not fit.
bool        ProgramFilePath(const char* name, char* out, size_t size);

FILE*       OpenFile(const char* path, const char* mode);   // fopen of the mapped path
bool        FileExists(const char* path);                   // a file or a folder exists there
bool        IsDirectory(const char* path);
int64_t     FileSize(const char* path);                     // -1 when it cannot be opened
bool        RemoveFile(const char* path);
bool        RenameFile(const char* from, const char* to);   // replaces the target in one step
int         MakeDirectory(const char* path);                // 0 made, 1 already there, -1 failed
int         LastFileError();                                // errno of the last failed call here

// Writes a whole file so that a reader never sees half of it: a temporary file beside the target, flushed to
// disk, renamed over the old one. On any failure the old file stays as it was. 0, -11 cannot create, -12 short.
// ownerOnly: the file is readable and writable by its owner alone (0600) from the moment it exists.
int         WriteFileAtomic(const char* path, const void* data, size_t size, bool ownerOnly = false);
// Removes the temporary files that a WriteFileAtomic of this path left behind when its process was killed: those
// of processes that no longer run (and this one's own). Returns how many were removed.
int         RemoveStaleTemporaryFiles(const char* path);
// New files can be made in the folder (it exists, and this process may write into it).
bool        CanCreateFiles(const char* folder);

} // namespace host
