// The program folder, program-path mapping and the file calls of the program (see HostFiles.h).
#include "host/HostFiles.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host {

// Turns program paths into file-system paths and makes the system calls on them. Nearly every call
// first goes through MapPath into a buffer of kMaxPath bytes and gives up if the path does not
// fit. ProgramFilePath is the way from a bare name to a path: it checks the name and puts the
// cached program folder in front. Many system call failures are kept by Fail for LastFileError; a
// path that does not fit leaves that value alone.
static std::string s_folder;
static bool s_folderKnown = false;
static int s_lastError = 0;

// Must run before another call can change errno. It returns false so that it can end a condition,
// as in "stat(...) == 0 || Fail()".
static bool Fail() {
    s_lastError = errno;
    return false;
}

bool ExecutableFile(char* out, size_t size) {
    if (!out || size == 0)
        return false;
    ssize_t n = readlink("/proc/self/exe", out, size - 1);
    // readlink cuts a long path without saying so, so a result that fills the buffer counts as a
    // failure. It adds no terminator either, hence the one below.
    if (n <= 0 || (size_t)n >= size - 1) {
        out[0] = 0;
        return Fail();
    }
    out[n] = 0;
    return true;
}

// An empty folder stays empty: adding '/' would turn relative names into paths from the root.
// "data\maps" becomes "data/maps/".
static std::string WithSlash(std::string folder) {
    for (char& c : folder)
        if (c == '\\')
            c = '/';
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

// An empty result is cached as well. The pointer is good until the folder is set or worked out
// again.
const char* ProgramFolder() {
    if (!s_folderKnown) {
        const char* home = getenv("KABOLTER_HOME");
        if (home && *home) {
            s_folder = WithSlash(home);
        } else {
            char exe[kMaxPath];
            s_folder.clear();
            if (ExecutableFile(exe, sizeof exe)) {
                // Keeps everything up to and including the last slash: "/usr/games/kabolter" gives
                // "/usr/games/".
                char* slash = strrchr(exe, '/');
                if (slash)
                    s_folder.assign(exe, (size_t)(slash - exe) + 1);
            }
        }
        s_folderKnown = true;
    }
    return s_folder.c_str();
}

void SetProgramFolder(const char* folder) {
    if (folder && *folder) {
        s_folder = WithSlash(folder);
        s_folderKnown = true;
    } else {
        // Only the flag is cleared; the next ProgramFolder call looks at the environment again.
        s_folderKnown = false;
    }
}

// ================
// IsSafeName
// Names from data files and peers must stay inside the program folder.
// ================
bool IsSafeName(const char* name) {
    if (!name || !*name || name[0] == '/' || name[0] == '\\')
        return false;
    // Setting bit 0x20 turns a capital letter into its small one, so one range test covers both.
    if (((name[0] | 0x20) >= 'a' && (name[0] | 0x20) <= 'z') && name[1] == ':')
        return false;   // "C:\..." is absolute on the device
    const char* part = name;
    for (const char* p = name;; ++p) {
        // The terminator closes a part just as a separator does, so a ".." at the very end is
        // caught too. "a\..\b" is refused, while "a/..b" passes because its second part is three
        // characters long.
        if (*p == '/' || *p == '\\' || *p == 0) {
            if (p - part == 2 && part[0] == '.' && part[1] == '.')
                return false;
            if (*p == 0)
                return true;
            part = p + 1;
        } else if ((unsigned char)*p < 32) {
            // Without the cast, bytes above 127 could be negative and be refused as control
            // characters.
            return false;
        }
    }
}

bool MapPath(const char* path, char* out, size_t size) {
    if (!path || !out || size == 0)
        return false;
    size_t n = strlen(path);
    // Equal is too long as well, since the terminator needs a byte. The loop below copies it along
    // with the text.
    if (n >= size) {
        out[0] = 0;
        return false;
    }
    for (size_t i = 0; i <= n; ++i)
        out[i] = path[i] == '\\' ? '/' : path[i];
    return true;
}

bool ProgramFilePath(const char* name, char* out, size_t size) {
    if (!out || size == 0)
        return false;
    // Emptied first, so a refused name leaves "" and not an old path.
    out[0] = 0;
    if (!IsSafeName(name))
        return false;
    std::string path = std::string(ProgramFolder()) + name;
    return MapPath(path.c_str(), out, size);
}

FILE* OpenFile(const char* path, const char* mode) {
    char mapped[kMaxPath];
    if (!mode || !MapPath(path, mapped, sizeof mapped))
        return nullptr;
    FILE* f = fopen(mapped, mode);
    if (!f)
        Fail();
    return f;
}

bool FileExists(const char* path) {
    char mapped[kMaxPath];
    struct stat st;
    // A missing file also goes through Fail, so asking changes LastFileError.
    return MapPath(path, mapped, sizeof mapped) && (stat(mapped, &st) == 0 || Fail());
}

bool IsDirectory(const char* path) {
    char mapped[kMaxPath];
    struct stat st;
    return MapPath(path, mapped, sizeof mapped) && stat(mapped, &st) == 0 && S_ISDIR(st.st_mode);
}

// Folders and other things that are not regular files give -1 too.
int64_t FileSize(const char* path) {
    char mapped[kMaxPath];
    struct stat st;
    if (!MapPath(path, mapped, sizeof mapped) || stat(mapped, &st) != 0 || !S_ISREG(st.st_mode))
        return -1;
    return (int64_t)st.st_size;
}

bool RemoveFile(const char* path) {
    char mapped[kMaxPath];
    return MapPath(path, mapped, sizeof mapped) && (unlink(mapped) == 0 || Fail());
}

bool RenameFile(const char* from, const char* to) {
    char a[kMaxPath], b[kMaxPath];
    return MapPath(from, a, sizeof a) && MapPath(to, b, sizeof b) && (rename(a, b) == 0 || Fail());
}

int MakeDirectory(const char* path) {
    char mapped[kMaxPath];
    if (!MapPath(path, mapped, sizeof mapped))
        return -1;
    if (mkdir(mapped, 0777) == 0)
        return 0;
    // EEXIST also comes when a plain file has the name, so only a real folder counts as already
    // there.
    if (errno == EEXIST && IsDirectory(mapped))
        return 1;
    Fail();
    return -1;
}

int LastFileError() { return s_lastError; }

static const char kTemporarySuffix[] = ".tmp";   // then the writer's process id

int WriteFileAtomic(const char* path, const void* data, size_t size, bool ownerOnly) {
    char mapped[kMaxPath];
    // The 16 bytes leave room for ".tmp" and the process id behind the path.
    if (!MapPath(path, mapped, sizeof mapped) || strlen(mapped) + 16 >= sizeof mapped)
        return -11;
    // Beside the target because rename cannot cross file systems. The process id keeps two
    // processes apart, but two saves of one path inside a process would share the name and must
    // not overlap.
    std::string temp = std::string(mapped) + kTemporarySuffix + std::to_string((long)getpid());
    // A left-over temporary file keeps its own mode, so the mode is set on the open descriptor as well.
    const mode_t mode = ownerOnly ? 0600 : 0666;
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
    // Done before any data is written, so the contents are never in a file with wider rights.
    if (fd >= 0 && ownerOnly && fchmod(fd, mode) != 0) {
        Fail();
        close(fd);
        unlink(temp.c_str());
        return -11;
    }
    FILE* f = fd >= 0 ? fdopen(fd, "wb") : nullptr;
    if (!f) {
        Fail();
        if (fd >= 0)
            close(fd);
        return -11;
    }
    // Size 0 skips fwrite, so data may be null then. In the next steps the call stands before "&&
    // ok", so each runs even after a failure and the file is closed in any case. Flush and fsync
    // come before the rename, so the target's name moves to the new file only once its data was
    // handed to the disk.
    bool ok = size == 0 || fwrite(data, 1, size, f) == size;
    ok = fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(temp.c_str(), mapped) != 0) {
        Fail();
        unlink(temp.c_str());
        return -12;
    }
    return 0;
}

// ================
// RemoveStaleTemporaryFiles
// A temporary file may hold what the record holds (a password), so one whose writer is gone is not left lying
// about. A process id that is running again belongs to someone else's save in progress and is left alone.
// ================
int RemoveStaleTemporaryFiles(const char* path) {
    char mapped[kMaxPath];
    if (!MapPath(path, mapped, sizeof mapped))
        return 0;
    const char* slash = strrchr(mapped, '/');
    const std::string folder = slash ? std::string(mapped, (size_t)(slash - mapped) + 1) : std::string("./");
    // "save/record.dat" gives the folder "save/" and the prefix "record.dat.tmp", which matches
    // "record.dat.tmp123".
    const std::string prefix = std::string(slash ? slash + 1 : mapped) + kTemporarySuffix;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return 0;
    int removed = 0;
    while (dirent* entry = readdir(dir)) {
        const char* name = entry->d_name;
        if (strncmp(name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const char* digits = name + prefix.size();
        // Only digits may follow, so other files with a similar name are left alone. Nine digits
        // at most fit a 32-bit process id.
        if (!*digits || strspn(digits, "0123456789") != strlen(digits) || strlen(digits) > 9)
            continue;
        const pid_t pid = (pid_t)atol(digits);
        // Signal 0 sends nothing and only asks whether the process exists. A refusal for lack of
        // rights means it does, so only ESRCH counts as gone. An id of 0 is never passed to kill,
        // where it would mean this process's own group.
        const bool writerGone = pid != getpid() && (pid <= 0 || (kill(pid, 0) != 0 && errno == ESRCH));
        // Files with this process's own id are removed too, so this must not run during a save of
        // the same path.
        if (pid != getpid() && !writerGone)
            continue;
        const std::string file = folder + name;
        struct stat st;
        // lstat does not follow links, so a symbolic link of that name is not taken for a regular
        // file.
        if (lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(file.c_str()) == 0)
            ++removed;
    }
    closedir(dir);
    return removed;
}

bool CanCreateFiles(const char* folder) {
    char mapped[kMaxPath];
    // Making a file in a folder needs both the write and the search right. An empty name means the
    // current folder, null gives false.
    return folder && MapPath(*folder ? folder : ".", mapped, sizeof mapped) && IsDirectory(mapped) &&
           (access(mapped, W_OK | X_OK) == 0 || Fail());
}

} // namespace host
