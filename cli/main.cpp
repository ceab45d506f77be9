// tilvane-convert: the window's conversion from the command line, for build pipelines. Needs no
// display: Qt Gui decodes pictures, nothing is shown.
#include "cli/convert_command.h"
#include "cli/convert_options.h"

#include <QCoreApplication>
#include <cstdio>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    // The text's CR LF goes out as it is, and a picture comes in byte for byte.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stdin), _O_BINARY);
#endif
    // A core application object alone, for the arguments as the system passed them (wide on
    // Windows): no display, no platform plugin.
    const QCoreApplication application(argc, argv);
    const tilvane::cli::ParsedCommandLine parsed =
        tilvane::cli::ParseCommandLine(QCoreApplication::arguments());
    for (const QString& notice : parsed.notices) {
        std::fprintf(stderr, "tilvane-convert: %s\n", qUtf8Printable(notice));
    }
    if (!parsed.error.isEmpty()) {
        std::fprintf(stderr, "tilvane-convert: %s\n", qUtf8Printable(parsed.error));
    }
    if (!parsed.options) {
        std::fputs(qUtf8Printable(parsed.standardOutput), stdout);
        return parsed.exitCode;
    }
    return tilvane::cli::RunConvert(*parsed.options);
}
