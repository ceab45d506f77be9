#include "picture/mapped_file.h"

#include <io.h>
#include <windows.h>

namespace tilvane::picture {

// Windows refuses to shorten a file while a view of it is mapped, so no page is ever lost.
struct MappedFile::Mapping {
    const char* data = nullptr;
    std::size_t size = 0;
};

std::optional<MappedFile> MappedFile::Map(int descriptor, long long size) {
    if (size <= 0) {
        return std::nullopt;
    }
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(descriptor));
    const HANDLE section = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (section == nullptr) {
        return std::nullopt;
    }
    // The view keeps the section alive once it is made.
    void* view = MapViewOfFile(section, FILE_MAP_READ, 0, 0, static_cast<SIZE_T>(size));
    CloseHandle(section);
    if (view == nullptr) {
        return std::nullopt;
    }
    auto mapping = std::make_unique<Mapping>();
    mapping->data = static_cast<const char*>(view);
    mapping->size = static_cast<std::size_t>(size);
    return MappedFile(std::move(mapping));
}

MappedFile::MappedFile(std::unique_ptr<Mapping> mapping) : mapping_(std::move(mapping)) {}

MappedFile::MappedFile(MappedFile&&) noexcept = default;

MappedFile::~MappedFile() {
    if (mapping_) {
        UnmapViewOfFile(mapping_->data);
    }
}

std::string_view MappedFile::Bytes() const {
    return {mapping_->data, mapping_->size};
}

bool MappedFile::CutShort() const {
    return false;
}

void MappedFile::ForgetPages() const {
    // Unlocking pages that are not locked takes them out of the working set, which is what is
    // wanted; the call says it failed, as it always does then.
    static_cast<void>(VirtualUnlock(const_cast<char*>(mapping_->data), mapping_->size));
}

} // namespace tilvane::picture
