#include "platform/picture_file.h"

#include "picture/picture_decoding.h"
#include "picture/picture_format.h"

#include <string_view>
#include <unordered_set>
#include <utility>

namespace tilvane::platform {

bool PictureFile::StartsLikeAPicture() const {
    return picture::StartsLikeAPicture(start_);
}

picture::AreaPicture PictureFile::Decode() const {
    picture::AreaPicture picture = picture::DecodePicture(mapped_.Bytes()).ValueOr({});
    return mapped_.CutShort() ? picture::AreaPicture() : picture;
}

namespace {

// A user copies a few files, or a few thousand; a list of more names, or of one name a million
// times, is looked at no further than this many distinct names.
constexpr std::size_t kMostNamesLookedAt = 4096;

} // namespace

picture::AreaPicture PictureFromFiles(const std::vector<std::string>& paths) {
    std::unordered_set<std::string_view> looked;
    for (const std::string& path : paths) {
        if (looked.size() == kMostNamesLookedAt) {
            break;
        }
        if (!looked.insert(path).second) {
            continue;
        }
        if (const std::optional<PictureFile> file = PictureFile::Open(path);
            file && file->StartsLikeAPicture()) {
            return file->Decode();
        }
    }
    return {};
}

} // namespace tilvane::platform
