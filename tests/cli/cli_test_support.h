#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tilvane::testing {

// What one run of the real tilvane-convert gave; standard error's lines end in LF on every
// system.
struct Run {
    int exitCode = -1;
    QByteArray standardOutput;
    QString standardError;
};

// Runs the built tilvane-convert with no display server in reach, feeding `input` to its
// standard input, in `folder` (empty: where the test runs).
Run RunConvert(const QStringList& arguments, const QByteArray& input = {},
               const QString& folder = {});

} // namespace tilvane::testing
