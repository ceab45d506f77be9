#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tilvane::cli {

// The system calls tilvane-convert makes on files, the same on every system. File names are the
// bytes the user gave (on Windows UTF-8, turned into the system's UTF-16 here). Each call fails
// as its POSIX namesake does, with errno set.

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// What a name stands for.
enum class FileKind { Missing, Ordinary, Other };
[[nodiscard]] std::optional<FileKind> KindOf(const std::string& path);

// The same file, whatever the names by which it is reached.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long file = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
[[nodiscard]] std::optional<FileIdentity> IdentityOf(const std::string& path);

// The absolute name with every link followed; none when it cannot be found.
[[nodiscard]] std::optional<std::string> RealPath(const std::string& path);
// The name every link from `path` on leads to, whether or not a file stands there yet: a link
// that leads nowhere names the file that writing through it creates, as the shell's > does.
[[nodiscard]] std::string LinkTarget(const std::string& path);
// The open descriptor a name like /dev/stdout, /dev/fd/3 or /proc/self/fd/3 stands for, or -1.
// Opening such a name anew would start at the file's beginning instead of where the descriptor
// stands, and would lose an append mode.
[[nodiscard]] int DescriptorNamed(const std::string& path);
// Whether the name stands for a terminal.
[[nodiscard]] bool NamesATerminal(const std::string& path);
// Whether the file has names besides this one (hard links), which replacing it would part.
[[nodiscard]] bool HasOtherLinks(const std::string& path);

[[nodiscard]] int OpenToRead(const std::string& path);
// An existing file, device or pipe, opened to write from its start; a folder is refused.
[[nodiscard]] int OpenToWrite(const std::string& path);
// An existing file opened to be read and written over in place.
[[nodiscard]] int OpenToRewrite(const std::string& path);
// A new file beside `path`, named `path` and a unique ending (the name shortened where the
// folder would not take it whole), that nothing else has opened; its permissions and owner are
// those of `path` when it exists, else those a new file gets. Fails with EPERM when the owner
// cannot be given to the new file.
[[nodiscard]] int CreateTemporaryBeside(const std::string& path, std::string* temporary);

// An unnamed file in the system's folder for temporary files (TMPDIR's where it is set), open
// to read and write, that no other program can open and that is gone once closed or the run
// ends; -1 with errno set on failure.
[[nodiscard]] int CreateUnnamedTemporary();

// Where a name's file is, as a value two names of the same file share: its device and inode
// where it exists; where it does not, the real folder and name that writing to it creates,
// through any link that leads nowhere yet. None when its folder cannot be found.
[[nodiscard]] std::optional<std::string> FilePlace(const std::string& path);

[[nodiscard]] long long ReadSome(int descriptor, char* buffer, std::size_t size);
[[nodiscard]] long long WriteSome(int descriptor, const char* data, std::size_t size);
// Waits until the data has reached the disk, where a full disk shows at the latest.
[[nodiscard]] bool Sync(int descriptor);
[[nodiscard]] bool CloseFile(int descriptor);
// The size of an open file, or -1.
[[nodiscard]] long long SizeOf(int descriptor);
[[nodiscard]] bool SeekTo(int descriptor, long long offset);
[[nodiscard]] bool Truncate(int descriptor, long long size);

// Makes an interruption (SIGINT, SIGTERM, SIGHUP; Ctrl+C on Windows) remove the temporary
// files of cli/temporary_files.h before the program ends with that signal's usual status.
void RemoveTemporariesOnInterruption();
// Holds interruptions back while it lives, so that files are put in place all together or
// not at all; one that arrived meanwhile takes effect at its end.
class InterruptionsHeld {
  public:
    InterruptionsHeld();
    ~InterruptionsHeld();
    InterruptionsHeld(const InterruptionsHeld&) = delete;
    InterruptionsHeld& operator=(const InterruptionsHeld&) = delete;
};

// Renames `from` over `to`, replacing it.
[[nodiscard]] bool Replace(const std::string& from, const std::string& to);
void Remove(const std::string& path);

// Writes all of `bytes` to an open descriptor, through short writes and interruptions; false
// with errno set when the descriptor refuses them.
[[nodiscard]] bool WriteAll(int descriptor, std::string_view bytes);
// The reason a system call failed with `error`, in the system's words.
[[nodiscard]] std::string SystemReason(int error);

[[nodiscard]] bool IsClosed(int descriptor);
[[nodiscard]] bool IsTerminal(int descriptor);
// Points `descriptor` at the null device, for reading or writing.
void PointAtNullDevice(int descriptor, bool writing);

} // namespace tilvane::cli
