#include "platform/picture_file.h"

#include "picture/picture_format.h"

#include <utility>

namespace tilvane::platform {

PictureFile::PictureFile(PictureFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      start_(std::move(other.start_)) {}

bool PictureFile::StartsLikeAPicture() const {
    return picture::StartsLikeAPicture(start_);
}

picture::AreaPicture PictureFromFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        if (const std::optional<PictureFile> file = PictureFile::Open(path);
            file && file->StartsLikeAPicture()) {
            return file->Decode();
        }
    }
    return {};
}

} // namespace tilvane::platform
