#include "picture/gif_decoding.h"

#include "picture/colour_conversion.h"
#include "picture/palette_indices.h"
#include "picture/picture_limits.h"

#include <algorithm>
#include <cstring>
#include <gif_lib.h>
#include <optional>
#include <vector>

namespace tilvane::picture {

namespace {

// A colour index past the colour table reads as this: white, transparent.
constexpr core::Argb kPastTheTable = 0x00FFFFFF;
constexpr int kNoIndex = -1;
constexpr int kGraphicControlLabel = 0xF9;
constexpr std::int64_t kLargestScreenPixels = std::int64_t{16384} * 16384;

struct MemoryReader {
    std::string_view bytes;
    std::size_t at = 0;
};

int ReadFromMemory(GifFileType* gif, GifByteType* out, int length) {
    auto* reader = static_cast<MemoryReader*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(std::max(length, 0)), reader->bytes.size() - reader->at);
    std::memcpy(out, reader->bytes.data() + reader->at, count);
    reader->at += count;
    return static_cast<int>(count);
}

class GifHandle {
  public:
    explicit GifHandle(MemoryReader& reader) {
        int error = 0;
        gif_ = DGifOpen(&reader, ReadFromMemory, &error);
    }
    ~GifHandle() {
        if (gif_ != nullptr) {
            DGifCloseFile(gif_, nullptr);
        }
    }
    GifHandle(const GifHandle&) = delete;
    GifHandle& operator=(const GifHandle&) = delete;

    [[nodiscard]] GifFileType* Get() const { return gif_; }

  private:
    GifFileType* gif_ = nullptr;
};

// Reads the blocks before the first frame, keeping the transparent colour the last graphic
// control block gives; false when the file ends or breaks before a frame.
bool ReachFirstFrame(GifFileType* gif, int* transparentIndex) {
    while (true) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR) {
            return false;
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            return DGifGetImageDesc(gif) == GIF_OK;
        }
        if (record != EXTENSION_RECORD_TYPE) {
            return false;
        }
        int label = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif, &label, &block) == GIF_ERROR) {
            return false;
        }
        // The block's length, its flags (transparency in the lowest bit), the delay, the index.
        if (label == kGraphicControlLabel && block != nullptr && block[0] >= 4) {
            *transparentIndex = (block[1] & 1) != 0 ? block[4] : kNoIndex;
        }
        while (block != nullptr) {
            if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) {
                return false;
            }
        }
    }
}

// The colours of the frame: its own table, or the screen's.
class FrameColours {
  public:
    // `screenColours`: the size of the screen's table, as its descriptor gives it even when the
    // table itself is left out.
    FrameColours(const GifFileType* gif, int screenColours, int transparentIndex)
        : transparent_(transparentIndex) {
        const ColorMapObject* map =
            gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
        count_ = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap->ColorCount : screenColours;
        if (map != nullptr) {
            for (int i = 0; i < map->ColorCount; ++i) {
                const GifColorType& colour = map->Colors[i];
                table_.push_back(Rgb(colour.Red, colour.Green, colour.Blue));
            }
        }
    }

    // The colours the frame's table holds: none without one.
    [[nodiscard]] std::size_t PaletteColours() const { return table_.size(); }

    // Without a table every colour is black; past the table's end, kPastTheTable.
    [[nodiscard]] core::Argb Of(int index) const {
        if (index > count_ || (index == count_ && !table_.empty())) {
            return kPastTheTable;
        }
        const core::Argb colour = table_.empty() ? 0 : table_[static_cast<std::size_t>(index)];
        return index == transparent_ ? colour & 0x00FFFFFF : colour;
    }

  private:
    std::vector<core::Argb> table_;
    int count_ = 0;
    int transparent_;
};

// Which row of the frame each of its rows in turn is: straight down, or for an interlaced frame
// in its four passes (every 8th row from the top, every 8th from the 4th, every 4th from the 2nd,
// every 2nd from the 1st), a pass with no rows passed over. A row of the first three passes is
// drawn over the rows below it that later passes fill, so a frame that breaks off shows its rows
// widened, unless it has a transparent colour.
class FrameRows {
  public:
    FrameRows(int height, bool interlaced) : height_(height), pass_(interlaced ? 1 : 0) {}

    [[nodiscard]] int Row() const { return y_; }

    // How many rows below this one the row is drawn over, in the pass it belongs to.
    [[nodiscard]] int Widening() const {
        static constexpr int kWidening[] = {0, 7, 3, 1, 0};
        return std::min(kWidening[pass_], height_ - 1 - y_);
    }

    void Next() {
        static constexpr int kStep[] = {1, 8, 8, 4, 2};
        static constexpr int kFirstRow[] = {0, 0, 4, 2, 1};
        y_ += kStep[pass_];
        while (pass_ != 0 && pass_ < 4 && y_ >= height_) {
            ++pass_;
            y_ = kFirstRow[pass_];
        }
    }

  private:
    int height_;
    int pass_;
    int y_ = 0;
};

// The logical screen's size, where it is believed: one ten times larger than the frame, and
// larger than 16384 pixels, is not, and the frame's own extent stands for it, as for a screen of
// no size.
struct ScreenSize {
    int width = 0;
    int height = 0;
};

ScreenSize BelievedScreen(const GifFileType* gif, const GifImageDesc& frame) {
    ScreenSize screen{gif->SWidth, gif->SHeight};
    if (screen.width / 10 > std::max(frame.Width, 16384) || screen.width <= 0) {
        screen.width = frame.Left + frame.Width;
    }
    if (screen.height / 10 > std::max(frame.Height, 16384) || screen.height <= 0) {
        screen.height = frame.Top + frame.Height;
    }
    return screen;
}

// Draws the frame's pixels that fall on the kept screen, a pixel at a time, so a frame whose data
// breaks off keeps every pixel decoded before; false when not one row could be read.
// The screen's part the area shows: its colours, and each pixel's index into the colour table.
struct GifScreen {
    ArgbImage colours;
    std::vector<std::uint8_t> indices;
    std::size_t paletteColours = 0;

    [[nodiscard]] std::uint8_t* IndexRow(int y) {
        return indices.data() + static_cast<std::size_t>(y) * colours.Width();
    }
};

bool DrawFrame(GifFileType* gif, const FrameColours& colours, bool transparent, GifScreen& drawn) {
    ArgbImage& screen = drawn.colours;
    const GifImageDesc frame = gif->Image;
    const int drawnWidth = std::min(frame.Left + frame.Width, screen.Width()) - frame.Left;
    FrameRows rows(frame.Height, frame.Interlace);
    int rowsRead = 0;
    bool brokenOff = false;
    for (; rowsRead < frame.Height && !brokenOff; ++rowsRead) {
        const int y = frame.Top + rows.Row();
        if (!frame.Interlace && y >= screen.Height()) {
            break; // the rest lies below the area
        }
        const bool shown = y < screen.Height();
        for (int x = 0; x < frame.Width; ++x) {
            GifPixelType index = 0;
            if (DGifGetLine(gif, &index, 1) == GIF_ERROR) {
                brokenOff = true;
                break;
            }
            if (shown && x < drawnWidth) {
                screen.At(frame.Left + x, y) = colours.Of(index);
                drawn.IndexRow(y)[frame.Left + x] = index;
            }
        }
        if (shown && !transparent && drawnWidth > 0) {
            for (int below = 1; below <= rows.Widening() && y + below < screen.Height(); ++below) {
                std::copy_n(screen.Row(y) + frame.Left, drawnWidth,
                            screen.Row(y + below) + frame.Left);
                std::copy_n(drawn.IndexRow(y) + frame.Left, drawnWidth,
                            drawn.IndexRow(y + below) + frame.Left);
            }
        }
        rows.Next();
    }
    return !(brokenOff && rowsRead == 0);
}

} // namespace

core::Outcome<> JudgeGifHeader(std::string_view bytes) {
    constexpr std::size_t kScreenEnd = 13;
    if (bytes.size() < kScreenEnd) {
        return {};
    }
    const auto flags = static_cast<unsigned char>(bytes[10]);
    const std::size_t colourTable =
        (flags & 0x80) != 0 ? 3 * (std::size_t{2} << (flags & 0x07)) : 0;
    const std::size_t firstBlock = kScreenEnd + colourTable;
    if (bytes.size() <= firstBlock) {
        return {};
    }
    const char block = bytes[firstBlock];
    if (block != ',' && block != '!' && block != ';') {
        return core::Refusal{"the GIF's first block after its header is none that GIF has"};
    }
    return {};
}

bool IsGif(std::string_view bytes) {
    return bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a");
}

namespace {

// The screen the first frame is drawn on, as far as the area shows it.
core::Outcome<GifScreen> ReadGifScreen(std::string_view bytes, int keptWidth, int keptHeight) {
    MemoryReader reader{bytes};
    const GifHandle handle(reader);
    GifFileType* gif = handle.Get();
    int transparentIndex = kNoIndex;
    if (gif == nullptr || !ReachFirstFrame(gif, &transparentIndex)) {
        return core::Refusal{"the GIF holds no picture that can be read"};
    }
    const GifImageDesc frame = gif->Image;
    const auto [screenWidth, screenHeight] = BelievedScreen(gif, frame);
    if (screenWidth <= 0 || screenHeight <= 0 ||
        std::int64_t{screenWidth} * screenHeight >= kLargestScreenPixels ||
        PastWholePictureLimit(screenWidth, screenHeight)) {
        return core::Refusal{"a GIF of " + std::to_string(screenWidth) + " x " +
                             std::to_string(screenHeight) +
                             " pixels is larger than Tilvane decodes"};
    }
    // An interlaced frame is decoded whole whatever part of it shows, its last pass running
    // through every other row: it is bounded as a picture decoded whole is.
    if (frame.Interlace && PastWholePictureLimit(frame.Width, frame.Height)) {
        return core::Refusal{"an interlaced GIF frame of " + std::to_string(frame.Width) + " x " +
                             std::to_string(frame.Height) +
                             " pixels is larger than Tilvane decodes"};
    }
    // The screen descriptor's flags, after the signature and the screen's width and height.
    constexpr std::size_t kScreenFlagsAt = 10;
    const int screenColours = 2 << (static_cast<unsigned char>(bytes[kScreenFlagsAt]) & 0x07);
    const FrameColours colours(gif, screenColours, transparentIndex);
    GifScreen drawn{ArgbImage(std::min(screenWidth, keptWidth), std::min(screenHeight, keptHeight)),
                    {},
                    colours.PaletteColours()};
    ArgbImage& screen = drawn.colours;
    drawn.indices.assign(static_cast<std::size_t>(screen.Width()) * screen.Height(), 0);
    const bool coversScreen = frame.Left == 0 && frame.Top == 0 && frame.Width >= screenWidth &&
                              frame.Height >= screenHeight;
    if (!coversScreen && (transparentIndex != kNoIndex || gif->SColorMap != nullptr)) {
        const int fill = transparentIndex != kNoIndex ? transparentIndex : gif->SBackGroundColor;
        std::fill(screen.Rows().pixels.begin(), screen.Rows().pixels.end(), colours.Of(fill));
        std::fill(drawn.indices.begin(), drawn.indices.end(), static_cast<std::uint8_t>(fill));
    }

    if (!DrawFrame(gif, colours, transparentIndex != kNoIndex, drawn)) {
        return core::Refusal{"the GIF's picture data is damaged"};
    }
    if (transparentIndex == kNoIndex) {
        for (core::Argb& pixel : screen.Rows().pixels) {
            pixel |= 0xFF000000u;
        }
    }
    screen.SetWholeSize(screenWidth, screenHeight);
    return drawn;
}

} // namespace

core::Outcome<ArgbImage> ReadGifTopLeft(std::string_view bytes, int keptWidth, int keptHeight) {
    core::Outcome<GifScreen> drawn = ReadGifScreen(bytes, keptWidth, keptHeight);
    if (!drawn) {
        return core::Refusal{drawn.Reason()};
    }
    return std::move(drawn->colours);
}

core::Outcome<> ReadGifRows(std::string_view bytes, int keptWidth, int keptHeight,
                            PictureRows& rows) {
    core::Outcome<GifScreen> drawn = ReadGifScreen(bytes, keptWidth, keptHeight);
    if (!drawn) {
        return core::Refusal{drawn.Reason()};
    }
    if (!rows.WantsIndices()) {
        HandOver(drawn->colours, rows);
        return {};
    }
    const ArgbImage& screen = drawn->colours;
    rows.Begin(screen.WholeWidth(), screen.WholeHeight(), screen.Width(), screen.Height());
    for (int y = 0; y < screen.Height(); ++y) {
        if (rows.Row(y) == nullptr) {
            break;
        }
        if (core::Outcome<> within =
                IndicesWithin(drawn->IndexRow(y), screen.Width(), drawn->paletteColours);
            !within) {
            return within;
        }
        std::copy_n(drawn->IndexRow(y), screen.Width(), rows.IndexRow(y));
    }
    rows.End();
    return {};
}

} // namespace tilvane::picture
