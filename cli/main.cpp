// tilvane-convert: the window's conversion from the command line, for build pipelines. Links no
// GUI toolkit: each picture format is read by its own library.
#include "cli/convert_command.h"
#include "cli/convert_options.h"
#include "cli/file_system.h"

#include <csignal>
#include <cstdio>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char* argv[]) {
    const tilvane::cli::ClosedStreams closed = tilvane::cli::HoldClosedStandardStreams();
#ifdef _WIN32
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
    const tilvane::cli::ParsedCommandLine parsed =
        tilvane::cli::ParseCommandLine(tilvane::cli::ArgumentsAsGiven(argc, argv));
    for (const std::string& notice : parsed.notices) {
        std::fprintf(stderr, "tilvane-convert: %s\n", notice.c_str());
    }
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tilvane-convert: %s\n", parsed.error.c_str());
    }
    if (!parsed.options) {
        std::fputs(parsed.standardOutput.c_str(), stdout);
        return parsed.exitCode;
    }
    return tilvane::cli::RunConvert(*parsed.options, closed);
}
