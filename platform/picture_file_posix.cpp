#include "picture/picture_decoding.h"
#include "picture/picture_format.h"
#include "picture/picture_limits.h"
#include "platform/picture_file.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tilvane::platform {

namespace {

// A file cut short by another program while it is mapped faults (SIGBUS) on the pages it lost.
// While a picture file is decoded, such a page is covered with zeros, so the reader goes on to
// its end with bytes that are merely wrong, and the picture is then refused as the damaged
// read it is. A fault anywhere else is left to the handler before.
class CutShortGuard {
  public:
    CutShortGuard(const char* data, std::size_t size) {
        begin_ = data;
        end_ = data + size;
        pageSize_ = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        cutShort_ = 0;
        struct sigaction action {};
        action.sa_sigaction = CoverLostPage;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(SIGBUS, &action, &before_);
    }
    ~CutShortGuard() { sigaction(SIGBUS, &before_, nullptr); }
    CutShortGuard(const CutShortGuard&) = delete;
    CutShortGuard& operator=(const CutShortGuard&) = delete;

    [[nodiscard]] bool CutShort() const { return cutShort_ != 0; }

  private:
    static void CoverLostPage(int, siginfo_t* info, void*) {
        const char* address = static_cast<const char*>(info->si_addr);
        if (address < begin_ || address >= end_) {
            sigaction(SIGBUS, &before_, nullptr);
            return;
        }
        const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(address) & ~(pageSize_ - 1);
        // mmap is a plain system call on the systems Tilvane runs on, safe here.
        if (mmap(reinterpret_cast<void*>(page), pageSize_, PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) == MAP_FAILED) {
            sigaction(SIGBUS, &before_, nullptr);
            return;
        }
        cutShort_ = 1;
    }

    // One picture file is decoded at a time, on the window's thread.
    static inline const char* begin_ = nullptr;
    static inline const char* end_ = nullptr;
    static inline std::uintptr_t pageSize_ = 0;
    static inline volatile std::sig_atomic_t cutShort_ = 0;
    static inline struct sigaction before_ {};
};

} // namespace

std::optional<PictureFile> PictureFile::Open(const std::string& path) {
    struct stat named {};
    if (stat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || named.st_size <= 0 ||
        named.st_size > picture::kLargestPictureBytes) {
        return std::nullopt;
    }
    // Not blocking, and checked again once open: the name may have been given to a pipe or a
    // device in between.
    const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    struct stat opened {};
    const bool same = fstat(descriptor, &opened) == 0 && S_ISREG(opened.st_mode) &&
                      opened.st_dev == named.st_dev && opened.st_ino == named.st_ino &&
                      opened.st_size == named.st_size;
    const auto size = static_cast<std::size_t>(named.st_size);
    std::string start(std::min(size, picture::kFormatSignatureBytes), '\0');
    const bool read = same && pread(descriptor, start.data(), start.size(), 0) ==
                                  static_cast<ssize_t>(start.size());
    void* mapped = read ? mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0) : MAP_FAILED;
    close(descriptor);
    if (mapped == MAP_FAILED) {
        return std::nullopt;
    }
    return PictureFile(static_cast<const char*>(mapped), size, std::move(start));
}

PictureFile::~PictureFile() {
    if (data_ != nullptr) {
        munmap(const_cast<char*>(data_), size_);
    }
}

picture::AreaPicture PictureFile::Decode() const {
    const CutShortGuard guard(data_, size_);
    picture::AreaPicture picture = picture::DecodePicture(Bytes()).picture;
    return guard.CutShort() ? picture::AreaPicture() : picture;
}

} // namespace tilvane::platform
