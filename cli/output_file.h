#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace tilvane::cli {

// One output file of a run, written in full before anything the user has is changed. An
// ordinary file (or a name not taken yet) is written to a temporary file beside it, synced to
// the disk, and renamed over it only at Commit: a run that fails before then leaves the file as
// it was. A name that stands for something other than an ordinary file (a device, a pipe,
// /dev/stdout) is written through at Commit instead: renaming over it would replace the device
// node or the link with a file.
class PendingOutput {
  public:
    // Writes `bytes` where they will wait for Commit; no output and the reason when they cannot
    // be written in full.
    [[nodiscard]] static std::optional<PendingOutput>
    Prepare(const QByteArray& path, const QByteArray& bytes, QString* error);

    PendingOutput(PendingOutput&& other) noexcept;
    PendingOutput& operator=(PendingOutput&&) = delete;
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;
    // Removes the temporary file of an output that was never committed.
    ~PendingOutput();

    // Puts the bytes in place: false and the reason when that fails.
    [[nodiscard]] bool Commit(QString* error);

  private:
    PendingOutput(QByteArray path, QByteArray temporary, QByteArray bytes);

    QByteArray path_;
    QByteArray temporary_; // empty when the bytes are written through at Commit
    QByteArray bytes_;
};

// Writes all of `bytes` to an open descriptor, through short writes and interruptions; false
// with errno set when the descriptor refuses them.
[[nodiscard]] bool WriteAll(int descriptor, const QByteArray& bytes);

// Whether two names stand for the same file: the same device and inode where the file exists,
// the same folder and name where it does not.
[[nodiscard]] bool SameFile(const QByteArray& a, const QByteArray& b);

// A file name as an error line shows it, quoted: its bytes as they are, one character a byte,
// but control characters (a line feed among them) written as \n, \t or \xHH, so a name never
// splits the line.
[[nodiscard]] QString Quoted(const QByteArray& path);

// The reason the last system call gave, in the system's words.
[[nodiscard]] QString SystemReason(int error);

} // namespace tilvane::cli
