#pragma once

#include "cli/convert_options.h"

#include <QByteArray>
#include <QString>

namespace tilvane::cli {

// What a run produced: the text to write, or the one-line reason it could not.
struct Conversion {
    QByteArray text;
    QString error;
};

// The char map of the picture's bytes, converted as the window converts a pasted picture: the
// same decoding, compositing over the background and BuildCharMap. Writes the preview PNG if
// asked, through a temporary file renamed at the end.
[[nodiscard]] Conversion Convert(const QByteArray& pictureBytes, const ConvertOptions& options);

// Runs tilvane-convert: reads the picture, converts it and writes the text to standard output or
// the output file. Errors go to standard error in one line. Returns the exit code.
int RunConvert(const ConvertOptions& options);

} // namespace tilvane::cli
