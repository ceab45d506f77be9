#pragma once

#include "cli/spooled_bytes.h"
#include "core/outcome.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tilvane::cli {

// The outputs of one run, written all together or not at all: a run that fails leaves every
// file as it was. Each output is checked and opened before any is changed:
// - an ordinary file (or a name not taken yet, or a link to either) is written in full to a
//   temporary file beside it, synced to the disk, and renamed over it last;
// - a file that renaming would change in other ways, one with other names (hard links), one
//   whose owner the run cannot give a new file, or one in a folder the run cannot write into,
//   is written over in place, with a copy of what it held kept to put back if that fails;
// - a device, a pipe or a name for an open descriptor (/dev/stdout, /dev/fd/N) is written
//   through, before any file is put in place: renaming over it would replace the device node
//   or the link with a file.
class RunOutputs {
  public:
    explicit RunOutputs(bool standardOutputClosed);
    RunOutputs(const RunOutputs&) = delete;
    RunOutputs& operator=(const RunOutputs&) = delete;
    // Removes the temporary files of a run that did not end in writing.
    ~RunOutputs();

    void AddFile(const std::string& path, std::string bytes);
    void AddFile(const std::string& path, std::unique_ptr<SpooledBytes> spooled);
    void AddStandardOutput(std::string bytes);

    // Writes every output; refused, with the reason, when any fails.
    [[nodiscard]] core::Outcome<> WriteAll();

  private:
    struct Output;

    core::Outcome<> Prepare(Output& output);
    core::Outcome<> PrepareFile(Output& output);
    core::Outcome<> PrepareRewrite(Output& output);
    core::Outcome<> OpenThrough(Output& output);
    static core::Outcome<> WriteThrough(Output& output);
    static core::Outcome<> PutInPlace(Output& output);
    static void Restore(Output& output);

    bool standardOutputClosed_;
    std::vector<Output> outputs_;
};

} // namespace tilvane::cli
