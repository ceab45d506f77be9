#pragma once

#include <memory>
#include <optional>
#include <string_view>

namespace tilvane::picture {

// An open file's bytes, mapped into memory rather than read: only the pages a decoder touches
// are ever read from the disk and held, so the largest picture file costs little memory. The
// command maps the files it is named, the window the files the user copied or dropped.
//
// A file another program cuts short while it is mapped loses pages: reading one would fault
// (SIGBUS). Each such page reads as zeros instead, so a reader goes on to its end with bytes that
// are merely wrong, and CutShort then tells the caller to refuse what was read. (Windows
// refuses to shorten a file while a view of it is mapped.)
class MappedFile {
  public:
    // None when the file cannot be mapped (a pipe, a device, an empty file).
    [[nodiscard]] static std::optional<MappedFile> Map(int descriptor, long long size);
    MappedFile(MappedFile&&) noexcept;
    MappedFile& operator=(MappedFile&&) = delete;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    // The bytes, valid while this lives; no copy is made.
    [[nodiscard]] std::string_view Bytes() const;

    // Whether pages were lost to the file being cut short since it was mapped.
    [[nodiscard]] bool CutShort() const;

    // Lets the system drop the pages read so far, so a file read from end to end does not stay
    // in the program's memory; a page touched again is read again from the file.
    void ForgetPages() const;

    // What the system keeps of a mapping; its place in memory does not move with the object.
    struct Mapping;

  private:
    explicit MappedFile(std::unique_ptr<Mapping> mapping);

    std::unique_ptr<Mapping> mapping_;
};

} // namespace tilvane::picture
