// tilvane-convert: the window's conversion from the command line, for build pipelines. Needs no
// display: Qt Gui decodes pictures, nothing is shown.
#include "cli/convert_command.h"
#include "cli/convert_options.h"
#include "cli/file_system.h"

#include <QCoreApplication>
#include <csignal>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[]) {
    const tilvane::cli::ClosedStreams closed = tilvane::cli::HoldClosedStandardStreams();
#ifdef Q_OS_WIN
    // The text's CR LF goes out as it is, and a picture comes in byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
#ifdef SIGXFSZ
    // Past the file-size limit a write fails with its reason instead of ending the program,
    // so the run can say so and leave every file as it was.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    // A reader that goes away is a failure to write like any other, said in one line, rather
    // than an end without a word that leaves temporary files behind.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    tilvane::cli::RemoveTemporariesOnInterruption();
    // A core application object alone, for Qt's image readers: no display, no platform plugin.
    const QCoreApplication application(argc, argv);
    // Every line the program prints is its own: Qt's warnings (an image reader's complaint about
    // a damaged file, say) would reach standard error without the program's name.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    using tilvane::cli::BytesOf;
    const tilvane::cli::ParsedCommandLine parsed =
        tilvane::cli::ParseCommandLine(tilvane::cli::ArgumentsAsGiven(argc, argv));
    for (const QString& notice : parsed.notices) {
        std::fprintf(stderr, "tilvane-convert: %s\n", BytesOf(notice).constData());
    }
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "tilvane-convert: %s\n", BytesOf(parsed.error).constData());
    }
    if (!parsed.options) {
        std::fputs(BytesOf(parsed.standardOutput).constData(), stdout);
        return parsed.exitCode;
    }
    return tilvane::cli::RunConvert(*parsed.options, closed);
}
