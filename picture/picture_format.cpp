#include "picture/picture_format.h"

#include <algorithm>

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

bool IsNetpbm(QByteArrayView bytes) {
    return bytes.size() >= 2 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6';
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
