#pragma once

#include "picture/area_picture.h"
#include "picture/mapped_file.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tilvane::platform {

// A picture file the user copied or dropped, mapped rather than read, as tilvane-convert maps
// the file it is named: only the pages a reader touches are read from the disk, so the largest
// picture file costs little memory. Only an ordinary file is opened; a pipe, socket, device or
// folder (or a link to one) is refused by its name alone, so a pipe with no writer never keeps
// the window waiting.
class PictureFile {
  public:
    // The file, or none when it is no ordinary file, cannot be read, is empty or is larger than
    // any picture file (picture::kLargestPictureBytes).
    [[nodiscard]] static std::optional<PictureFile> Open(const std::string& path);

    // Whether the file starts as a picture in a format Tilvane reads.
    [[nodiscard]] bool StartsLikeAPicture() const;
    // The picture, decoded as tilvane-convert decodes it, cut to the part the picture area
    // shows; no picture when it cannot be decoded, or when the file was cut short by another
    // program while it was read.
    [[nodiscard]] picture::AreaPicture Decode() const;

  private:
    PictureFile(picture::MappedFile mapped, std::string start)
        : mapped_(std::move(mapped)), start_(std::move(start)) {}

    picture::MappedFile mapped_;
    // The first bytes, read rather than taken from the mapping, so a file cut short before it
    // is decoded cannot fault in judging them.
    std::string start_;
};

// The first file of the list that starts as a picture, decoded; no picture when none does or
// that one cannot be decoded. Each name is looked at once, and only the first 4096 distinct
// names, so a list of one file named a million times costs no more than a short one.
[[nodiscard]] picture::AreaPicture PictureFromFiles(const std::vector<std::string>& paths);

} // namespace tilvane::platform
