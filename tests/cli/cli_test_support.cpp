#include "cli_test_support.h"

#include <QProcess>

namespace tilvane::testing {

Run RunConvert(const QStringList& arguments, const QByteArray& input, const QString& folder) {
    QProcess process;
    process.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(environment);
    // No input is the null device rather than a pipe written with nothing: a run that ends
    // before reading then leaves no write pending on a pipe nobody reads.
    if (input.isEmpty()) {
        process.setStandardInputFile(QProcess::nullDevice());
    }
    process.start(QStringLiteral(TILVANE_CONVERT), arguments);
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    // Waiting also fails on a run that ended before the wait began; only a run still going, or
    // one that never started, is a failure of the test.
    if (!process.waitForFinished(30000) && process.state() != QProcess::NotRunning) {
        qFatal("tilvane-convert did not finish: %s", qPrintable(process.errorString()));
    }
    if (process.error() == QProcess::FailedToStart) {
        qFatal("tilvane-convert did not start: %s", qPrintable(process.errorString()));
    }
    QByteArray standardError = process.readAllStandardError();
#ifdef Q_OS_WIN
    // Standard error is a text stream on Windows: its lines end in CR LF there.
    standardError.replace("\r\n", "\n");
#endif
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            process.readAllStandardOutput(), QString::fromUtf8(standardError)};
}

} // namespace tilvane::testing
