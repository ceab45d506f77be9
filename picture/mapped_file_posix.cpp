#include "picture/mapped_file.h"

#include <csignal>
#include <cstdint>
#include <sys/mman.h>
#include <unistd.h>

namespace tilvane::picture {

// Every live mapping is on one list, which the fault handler walks: the mappings are made and
// let go on the thread that reads them, never while a fault is handled.
struct MappedFile::Mapping {
    const char* data = nullptr;
    std::size_t size = 0;
    volatile std::sig_atomic_t cutShort = 0;
    Mapping* previous = nullptr;
    Mapping* next = nullptr;
};

namespace {

MappedFile::Mapping* gMappings = nullptr;
struct sigaction gBefore {};

// A fault on a page of a live mapping: the page is covered with zeros, and the mapping marked
// cut short. A fault anywhere else is left to the handler before, which the fault meets again.
void CoverLostPage(int, siginfo_t* info, void*) {
    const char* address = static_cast<const char*>(info->si_addr);
    for (MappedFile::Mapping* mapping = gMappings; mapping != nullptr; mapping = mapping->next) {
        if (address < mapping->data || address >= mapping->data + mapping->size) {
            continue;
        }
        const auto pageSize = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
        const std::uintptr_t page = reinterpret_cast<std::uintptr_t>(address) & ~(pageSize - 1);
        // mmap is a plain system call on the systems Tilvane runs on, safe here.
        if (mmap(reinterpret_cast<void*>(page), pageSize, PROT_READ,
                 MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            mapping->cutShort = 1;
            return;
        }
        break;
    }
    sigaction(SIGBUS, &gBefore, nullptr);
}

void CoverLostPages() {
    static const bool covering = [] {
        struct sigaction action {};
        action.sa_sigaction = CoverLostPage;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return sigaction(SIGBUS, &action, &gBefore) == 0;
    }();
    static_cast<void>(covering);
}

} // namespace

std::optional<MappedFile> MappedFile::Map(int descriptor, long long size) {
    if (size <= 0) {
        return std::nullopt;
    }
    CoverLostPages();
    void* data =
        mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (data == MAP_FAILED) {
        return std::nullopt;
    }
    auto mapping = std::make_unique<Mapping>();
    mapping->data = static_cast<const char*>(data);
    mapping->size = static_cast<std::size_t>(size);
    mapping->next = gMappings;
    if (gMappings != nullptr) {
        gMappings->previous = mapping.get();
    }
    gMappings = mapping.get();
    return MappedFile(std::move(mapping));
}

MappedFile::MappedFile(std::unique_ptr<Mapping> mapping) : mapping_(std::move(mapping)) {}

MappedFile::MappedFile(MappedFile&&) noexcept = default;

MappedFile::~MappedFile() {
    if (!mapping_) {
        return;
    }
    (mapping_->previous != nullptr ? mapping_->previous->next : gMappings) = mapping_->next;
    if (mapping_->next != nullptr) {
        mapping_->next->previous = mapping_->previous;
    }
    munmap(const_cast<char*>(mapping_->data), mapping_->size);
}

std::string_view MappedFile::Bytes() const {
    return {mapping_->data, mapping_->size};
}

bool MappedFile::CutShort() const {
    return mapping_->cutShort != 0;
}

void MappedFile::ForgetPages() const {
    // The mapping is private and read only: its pages are the file's, read again when touched.
    madvise(const_cast<char*>(mapping_->data), mapping_->size, MADV_DONTNEED);
}

} // namespace tilvane::picture
