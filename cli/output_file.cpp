#include "cli/output_file.h"

#include "cli/file_system.h"
#include "cli/temporary_files.h"
#include "core/quoted_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace tilvane::cli {

// How an output reaches its place.
enum class Way {
    Replace, // a temporary file beside it, renamed over it
    Rewrite, // written over in place, its old bytes kept to put back
    Through, // written to the open device, pipe or descriptor
};

struct RunOutputs::Output {
    std::string path; // as given, for messages; empty for standard output
    std::string bytes;
    std::unique_ptr<SpooledBytes> spooled; // when set, the bytes instead
    Way way = Way::Replace;
    std::string target;    // the file the name leads to
    std::string temporary; // Replace: the file waiting to be renamed
    int descriptor = -1;
    bool ownsDescriptor = false;
    std::string oldBytes;   // Rewrite: the old bytes that the new ones cover
    long long oldSize = -1; // Rewrite: the old length, restored if the write fails

    [[nodiscard]] long long Size() const {
        return spooled ? spooled->Size() : static_cast<long long>(bytes.size());
    }
    // Writes the bytes where the descriptor stands; false with errno set on failure.
    [[nodiscard]] bool WriteTo(int to) const {
        return spooled ? spooled->CopyTo(to) : cli::WriteAll(to, bytes);
    }

    [[nodiscard]] std::string Failure(int reason) const {
        return "cannot write " +
               (path.empty() ? std::string("standard output") : core::QuotedText(path)) + ": " +
               SystemReason(reason);
    }
};

namespace {

// Reads up to `size` bytes from where the descriptor stands; false with errno set on failure.
bool ReadUpTo(int descriptor, long long size, std::string* bytes) {
    bytes->resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    while (got < bytes->size()) {
        const long long some = ReadSome(descriptor, bytes->data() + got, bytes->size() - got);
        if (some < 0 && errno == EINTR) {
            continue;
        }
        if (some < 0) {
            return false;
        }
        if (some == 0) {
            break;
        }
        got += static_cast<std::size_t>(some);
    }
    bytes->resize(got);
    return true;
}

// A failed rename or write into a folder that is not the user's to change: the file itself
// may still be writable in place.
bool FolderRefused(int reason) {
    return reason == EACCES || reason == EPERM;
}

// Whether an output is written through rather than put in place as a file: standard output
// (no name), a name for an open descriptor, a device or a pipe.
bool GoesThrough(const std::string& path) {
    return path.empty() || DescriptorNamed(path) >= 0 ||
           KindOf(LinkTarget(path)) == FileKind::Other;
}

} // namespace

RunOutputs::RunOutputs(bool standardOutputClosed) : standardOutputClosed_(standardOutputClosed) {}

RunOutputs::~RunOutputs() {
    for (Output& output : outputs_) {
        if (!output.temporary.empty()) {
            Remove(output.temporary);
        }
        if (output.ownsDescriptor) {
            static_cast<void>(CloseFile(output.descriptor));
        }
    }
}

void RunOutputs::AddFile(const std::string& path, std::string bytes) {
    Output output;
    output.path = path;
    output.bytes = std::move(bytes);
    outputs_.push_back(std::move(output));
}

void RunOutputs::AddFile(const std::string& path, std::unique_ptr<SpooledBytes> spooled) {
    Output output;
    output.path = path;
    output.spooled = std::move(spooled);
    outputs_.push_back(std::move(output));
}

void RunOutputs::AddStandardOutput(std::string bytes) {
    Output output;
    output.bytes = std::move(bytes);
    output.way = Way::Through;
    output.descriptor = kStandardOutput;
    outputs_.push_back(std::move(output));
}

core::Outcome<> RunOutputs::WriteAll() {
    // Files first, which fail cheaply (a full disk, a missing folder); then devices and pipes,
    // whose opening may wait for a reader.
    for (const bool throughOutputs : {false, true}) {
        for (Output& output : outputs_) {
            if (GoesThrough(output.path) != throughOutputs) {
                continue;
            }
            if (core::Outcome<> prepared = Prepare(output); !prepared) {
                return prepared;
            }
        }
    }
    for (Output& output : outputs_) {
        if (core::Outcome<> written = WriteThrough(output); !written) {
            return written;
        }
    }
    // Files rewritten in place go first: they can be put back if anything after them fails.
    const InterruptionsHeld held;
    std::vector<Output*> done;
    for (const Way way : {Way::Rewrite, Way::Replace}) {
        for (Output& output : outputs_) {
            if (output.way != way) {
                continue;
            }
            if (core::Outcome<> put = PutInPlace(output); !put) {
                for (Output* rewritten : done) {
                    if (rewritten->way == Way::Rewrite) {
                        Restore(*rewritten);
                    }
                }
                return put;
            }
            done.push_back(&output);
        }
    }
    return {};
}

core::Outcome<> RunOutputs::Prepare(Output& output) {
    if (output.path.empty()) {
        if (standardOutputClosed_) {
            return core::Refusal{"cannot write standard output: it is closed"};
        }
        return {};
    }
    if (DescriptorNamed(output.path) >= 0) {
        return OpenThrough(output);
    }
    output.target = LinkTarget(output.path);
    const std::optional<FileKind> kind = KindOf(output.target);
    if (!kind) {
        return core::Refusal{output.Failure(errno)};
    }
    if (*kind == FileKind::Other) {
        return OpenThrough(output);
    }
    if (*kind == FileKind::Ordinary && HasOtherLinks(output.target)) {
        return PrepareRewrite(output);
    }
    return PrepareFile(output);
}

core::Outcome<> RunOutputs::PrepareFile(Output& output) {
    const int descriptor = CreateTemporaryBeside(output.target, &output.temporary);
    if (descriptor < 0) {
        if (FolderRefused(errno) && KindOf(output.target) == FileKind::Ordinary) {
            return PrepareRewrite(output);
        }
        return core::Refusal{output.Failure(errno)};
    }
    // The disk may report a full disk or a size limit only when the data is synced or the
    // file closed, so both are checked.
    const bool written = output.WriteTo(descriptor) && Sync(descriptor);
    const int reason = errno;
    if (!CloseFile(descriptor) || !written) {
        return core::Refusal{output.Failure(written ? errno : reason)};
    }
    return {};
}

core::Outcome<> RunOutputs::PrepareRewrite(Output& output) {
    output.way = Way::Rewrite;
    output.descriptor = OpenToRewrite(output.target);
    if (output.descriptor < 0) {
        return core::Refusal{output.Failure(errno)};
    }
    output.ownsDescriptor = true;
    output.oldSize = SizeOf(output.descriptor);
    if (output.oldSize < 0 ||
        !ReadUpTo(output.descriptor, std::min(output.oldSize, output.Size()), &output.oldBytes)) {
        return core::Refusal{output.Failure(errno)};
    }
    return {};
}

core::Outcome<> RunOutputs::OpenThrough(Output& output) {
    output.way = Way::Through;
    output.descriptor = DescriptorNamed(output.path);
    if (output.descriptor == kStandardOutput && standardOutputClosed_) {
        return core::Refusal{"cannot write standard output: it is closed"};
    }
    if (output.descriptor >= 0) {
        return {};
    }
    output.descriptor = OpenToWrite(output.target);
    if (output.descriptor < 0) {
        return core::Refusal{output.Failure(errno)};
    }
    output.ownsDescriptor = true;
    return {};
}

core::Outcome<> RunOutputs::WriteThrough(Output& output) {
    if (output.way != Way::Through) {
        return {};
    }
    if (!output.WriteTo(output.descriptor)) {
        return core::Refusal{output.Failure(errno)};
    }
    return {};
}

core::Outcome<> RunOutputs::PutInPlace(Output& output) {
    if (output.way == Way::Replace) {
        if (!Replace(output.temporary, output.target)) {
            return core::Refusal{output.Failure(errno)};
        }
        output.temporary.clear();
        return {};
    }
    const long long newSize = output.Size();
    const bool written = SeekTo(output.descriptor, 0) && output.WriteTo(output.descriptor) &&
                         (output.oldSize <= newSize || Truncate(output.descriptor, newSize)) &&
                         Sync(output.descriptor);
    if (!written) {
        // Said before the old bytes go back, which sets errno anew.
        core::Refusal failure{output.Failure(errno)};
        Restore(output);
        return failure;
    }
    return {};
}

// The old bytes back where the new ones went. They fit, for they filled the same places before.
void RunOutputs::Restore(Output& output) {
    static_cast<void>(SeekTo(output.descriptor, 0) &&
                      cli::WriteAll(output.descriptor, output.oldBytes) &&
                      Truncate(output.descriptor, output.oldSize) && Sync(output.descriptor));
}

} // namespace tilvane::cli
