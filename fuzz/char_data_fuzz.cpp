// Char and map data read back by tilvane-convert --reverse, from any bytes, as C text and as
// words: nothing crashes or reads out of bounds, and whatever C text is read back is written
// again by the writer as the same values.
#include "core/char_data_reader.h"
#include "core/char_map_writer.h"
#include "core/tile_set.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tilvane::core;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const WordsRead words = ReadLittleEndianWords(bytes);
    if (words.Ok() != (size % 2 == 0) || words.Reason().empty() != words.Ok() ||
        (words.Ok() && words->size() != size / 2)) {
        std::abort();
    }
    const WordsRead text = ReadCArray(bytes);
    if (text.Ok() && text->size() % kTileEdge == 0) {
        const WordsRead again = ReadCArray(WriteCharMap(TilesOf(*text), {}));
        if (!again.Ok() || *again != *text) {
            std::abort();
        }
    }
    return 0;
}
