#include "picture/picture_format.h"

#include "picture/bmp_header.h"
#include "picture/netpbm_decoding.h"

#include <QtEndian>
#include <algorithm>
#include <climits>

namespace tilvane::picture {

namespace {

struct Signature {
    QByteArrayView bytes;
    qsizetype at = 0;
};

// Each format's first bytes; WebP's name stands after the RIFF size.
constexpr Signature kSignatures[] = {
    {QByteArrayView("\x89PNG\r\n\x1a\n", 8)},
    {QByteArrayView("\xFF\xD8\xFF", 3)},
    {QByteArrayView("GIF87a", 6)},
    {QByteArrayView("GIF89a", 6)},
    {QByteArrayView("BM", 2)},
    {QByteArrayView("\0\0\1\0", 4)},
    {QByteArrayView("\0\0\2\0", 4)},
    {QByteArrayView("II*\0", 4)},
    {QByteArrayView("MM\0*", 4)},
    {QByteArrayView("WEBP", 4), 8},
    {QByteArrayView("/* XPM */", 9)},
    {QByteArrayView("#define", 7)},
};

QString PngHeaderRefusal(QByteArrayView bytes) {
    // The signature, then the first chunk's length and type, then the width and height.
    constexpr qsizetype kIhdrEnd = 24;
    if (bytes.size() < kIhdrEnd) {
        return {};
    }
    if (qFromBigEndian<quint32>(bytes.data() + 8) != 13 || bytes.sliced(12, 4) != "IHDR") {
        return QStringLiteral("the PNG does not start with its header chunk");
    }
    if (qFromBigEndian<quint32>(bytes.data() + 16) == 0 ||
        qFromBigEndian<quint32>(bytes.data() + 20) == 0) {
        return QStringLiteral("the PNG's header gives it no width or no height");
    }
    return {};
}

// After the signature and the screen descriptor, and the global colour table where its flag
// is set, a GIF goes on with a picture (','), an extension ('!') or its end (';'); any other
// byte ends the decoder's reading there.
QString GifHeaderRefusal(QByteArrayView bytes) {
    constexpr qsizetype kScreenEnd = 13;
    if (bytes.size() < kScreenEnd) {
        return {};
    }
    const auto flags = static_cast<uchar>(bytes[10]);
    const qsizetype colourTable = (flags & 0x80) != 0 ? 3 * (qsizetype{2} << (flags & 0x07)) : 0;
    const qsizetype firstBlock = kScreenEnd + colourTable;
    if (bytes.size() <= firstBlock) {
        return {};
    }
    const char block = bytes[firstBlock];
    if (block != ',' && block != '!' && block != ';') {
        return QStringLiteral("the GIF's first block after its header is none that GIF has");
    }
    return {};
}

QString BmpHeaderRefusal(QByteArrayView bytes) {
    const std::optional<BmpHeaders> headers = ReadBmpHeaders(bytes.toByteArray());
    if (headers && (headers->width <= 0 || headers->height == 0 || headers->height == INT_MIN)) {
        return QStringLiteral("the BMP's header gives it no width or no height");
    }
    return {};
}

} // namespace

bool StartsLikeAPicture(QByteArrayView firstBytes) {
    return IsNetpbm(firstBytes) ||
           std::ranges::any_of(kSignatures, [firstBytes](const Signature& signature) {
               return firstBytes.size() >= signature.at + signature.bytes.size() &&
                      firstBytes.sliced(signature.at, signature.bytes.size()) == signature.bytes;
           });
}

} // namespace tilvane::picture

namespace tilvane::picture {

QString HeaderRefusal(QByteArrayView firstBytes) {
    const QByteArrayView header = firstBytes.first(std::min(firstBytes.size(), kHeaderBytes));
    if (header.startsWith(kSignatures[0].bytes)) {
        return PngHeaderRefusal(header);
    }
    if (header.startsWith("GIF87a") || header.startsWith("GIF89a")) {
        return GifHeaderRefusal(header);
    }
    if (header.startsWith("BM")) {
        return BmpHeaderRefusal(header);
    }
    return {};
}

} // namespace tilvane::picture
