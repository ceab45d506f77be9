// The picture road on any bytes: as clipboard content offered under a picture type (the first
// byte picks which), and as a file for tilvane-convert, through the same decoding, compositing
// and conversion as the programs. Nothing crashes, leaks or reads out of bounds, and a decoded
// picture always fits the picture area.
#include "area_image.h"
#include "char_map_writer.h"
#include "clipboard.h"
#include "picture_decoding.h"

#include <QByteArray>
#include <QMimeData>
#include <cstdint>
#include <cstdlib>

namespace {

const char* const kPictureTypes[] = {"image/png", "image/bmp", "image/jpeg", "image/gif",
                                     "image/x-portable-pixmap"};

void CheckFitsTheArea(const QImage& picture) {
    if (!picture.isNull() && (picture.width() > tilvane::kGridPixelWidth ||
                              picture.height() > tilvane::kGridPixelHeight ||
                              picture.format() != QImage::Format_ARGB32)) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tilvane;
    if (size == 0) {
        return 0;
    }
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));

    QMimeData content;
    content.setData(QLatin1String(kPictureTypes[data[0] % std::size(kPictureTypes)]), bytes);
    CheckFitsTheArea(platform::PictureFromMimeData(&content));

    const platform::DecodedPicture decoded = platform::DecodePicture(bytes);
    CheckFitsTheArea(decoded.picture);
    if (!decoded.picture.isNull()) {
        QImage area = platform::AreaImage(decoded.picture, platform::AreaBackground());
        platform::AreaImageSurface surface(area);
        const std::string text = BuildCharMap({0, 0, kGridColumns, kGridRows}, surface, true);
        if (!text.ends_with(kCharMapFooter)) {
            std::abort();
        }
    }
    return 0;
}
