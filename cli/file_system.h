#pragma once

#include <QByteArray>
#include <cstddef>
#include <optional>

namespace tilvane::cli {

// The system calls tilvane-convert makes on files, the same on every system. File names are the
// bytes the user gave (on Windows UTF-8, turned into the system's UTF-16 here). Each call fails
// as its POSIX namesake does, with errno set.

inline constexpr int kStandardInput = 0;
inline constexpr int kStandardOutput = 1;
inline constexpr int kStandardError = 2;

// What a name stands for.
enum class FileKind { Missing, Ordinary, Other };
[[nodiscard]] std::optional<FileKind> KindOf(const QByteArray& path);

// The same file, whatever the names by which it is reached.
struct FileIdentity {
    unsigned long long device = 0;
    unsigned long long file = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};
[[nodiscard]] std::optional<FileIdentity> IdentityOf(const QByteArray& path);

// The absolute name with every link followed; none when it cannot be found.
[[nodiscard]] std::optional<QByteArray> RealPath(const QByteArray& path);

[[nodiscard]] int OpenToRead(const QByteArray& path);
// An existing file, device or pipe, opened to write from its start.
[[nodiscard]] int OpenToWrite(const QByteArray& path);
// A new file beside `path`, named `path` and a unique ending, that nothing else has opened; its
// permissions are those of `path` when it exists, else those a new file gets.
[[nodiscard]] int CreateTemporaryBeside(const QByteArray& path, QByteArray* temporary);

[[nodiscard]] long long ReadSome(int descriptor, char* buffer, std::size_t size);
[[nodiscard]] long long WriteSome(int descriptor, const char* data, std::size_t size);
// Waits until the data has reached the disk, where a full disk shows at the latest.
[[nodiscard]] bool Sync(int descriptor);
[[nodiscard]] bool CloseFile(int descriptor);

// Renames `from` over `to`, replacing it.
[[nodiscard]] bool Replace(const QByteArray& from, const QByteArray& to);
void Remove(const QByteArray& path);

[[nodiscard]] bool IsClosed(int descriptor);
[[nodiscard]] bool IsTerminal(int descriptor);
// Points `descriptor` at the null device, for reading or writing.
void PointAtNullDevice(int descriptor, bool writing);
[[nodiscard]] int Duplicate(int descriptor);
// Makes `descriptor` the same as `copy` again, and closes the copy.
void RestoreFrom(int copy, int descriptor);

} // namespace tilvane::cli
