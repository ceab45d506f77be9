#include "core/char_map_writer.h"
#include "core/compositing.h"
#include "core/tile_map.h"

#include <array>
#include <benchmark/benchmark.h>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tilvane::core {
namespace {

// A picture of the four shades, every pixel's neighbours of other shades.
MemorySurface FourShades() {
    MemorySurface picture;
    for (int y = 0; y < MemorySurface::kHeight; ++y) {
        for (int x = 0; x < MemorySurface::kWidth; ++x) {
            const int grey = ((x * 7 + y * 13) % 4) * 85;
            picture.Draw(x, y, PackColour(grey, grey, grey));
        }
    }
    return picture;
}

constexpr TileSelection kWholeGrid{0, 0, kGridColumns, kGridRows};

// Times `convert` on the four-shade picture. The picture is restored, untimed, before each run
// so every pixel keeps its own level rather than the preview red of the run before.
template <typename Convert> void TimeOnFourShades(benchmark::State& state, Convert convert) {
    const MemorySurface picture = FourShades();
    MemorySurface surface;
    for (auto _ : state) {
        state.PauseTiming();
        surface = picture;
        state.ResumeTiming();
        convert(surface);
    }
}

// The whole grid with comments on: 32,768 reads, as many draws and about 42 KB of text.
void BM_BuildCharMapWholeGrid(benchmark::State& state) {
    TimeOnFourShades(state, [](MemorySurface& surface) {
        benchmark::DoNotOptimize(BuildCharMap(kWholeGrid, surface, {}));
    });
}
BENCHMARK(BM_BuildCharMapWholeGrid)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// What tilvane-convert --unique --flips --map does over the whole grid: the tiles converted,
// each distinct one kept once (mirrors included), the char map and the map written. Measured
// against BM_BuildCharMapWholeGrid as a ratio.
void BM_UniqueTilesAndMapWholeGrid(benchmark::State& state) {
    TimeOnFourShades(state, [](MemorySurface& surface) {
        const UniqueTiles unique = Deduplicate(ConvertTiles(kWholeGrid, surface), true);
        benchmark::DoNotOptimize(WriteCharMap(unique.chars, {}));
        benchmark::DoNotOptimize(
            WriteMap(MapEntries(unique.placements, 0, 0), kGridColumns, {.arrayName = kMapName}));
    });
}
BENCHMARK(BM_UniqueTilesAndMapWholeGrid)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The yardstick for the writer: the same reads, classifications, draws and text for the whole
// grid, written as one plain loop over a bare array with no surface, selection or text type in
// between. The writer is measured against it as a ratio.
using PlainPixels = std::array<std::int32_t, kGridPixelWidth * kGridPixelHeight>;

std::string PlainCharMap(PlainPixels& pixels) {
    static const char kHex[] = "0123456789ABCDEF";
    static const char kHeader[] = "static HWORD chCharMap[] = {\r\n";
    std::string text(sizeof kHeader + kGridColumns * kGridRows * 96, '\0');
    char* out = text.data();
    std::memcpy(out, kHeader, sizeof kHeader - 1);
    out += sizeof kHeader - 1;
    int tile = 0;
    for (int ty = 0; ty < kGridRows; ++ty) {
        for (int tx = 0; tx < kGridColumns; ++tx, ++tile) {
            std::memcpy(out, "   ", 3);
            out += 3;
            for (int r = 0; r < kTileEdge; ++r) {
                std::int32_t* row =
                    &pixels[(ty * kTileEdge + r) * kGridPixelWidth + tx * kTileEdge];
                int value = 0;
                for (int c = 0; c < kTileEdge; ++c) {
                    const std::int32_t colour = row[c];
                    if (colour >= 0 && colour <= 0xFFFFFF) {
                        const int level =
                            (colour > 0x464646) + (colour > 0x8C8C8C) + (colour > 0xD2D2D2);
                        row[c] = kPreviewOfLevel[level];
                        value |= level << (2 * c);
                    }
                }
                const char digits[8] = {' ',
                                        '0',
                                        'x',
                                        kHex[value >> 12 & 15],
                                        kHex[value >> 8 & 15],
                                        kHex[value >> 4 & 15],
                                        kHex[value & 15],
                                        ','};
                std::memcpy(out, digits, 8);
                out += 8;
            }
            std::memcpy(out, " // Char ", 9);
            out += 9;
            out = std::to_chars(out, out + 10, tile).ptr;
            std::memcpy(out, "\r\n", 2);
            out += 2;
        }
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    text[text.rfind(',')] = ' ';
    text += "};";
    return text;
}

// The surface's pixels in a bare array, for the plain loop.
PlainPixels PlainCopyOf(const MemorySurface& surface) {
    PlainPixels pixels;
    for (int y = 0; y < kGridPixelHeight; ++y) {
        for (int x = 0; x < kGridPixelWidth; ++x) {
            pixels[static_cast<std::size_t>(y * kGridPixelWidth + x)] = surface.Read(x, y);
        }
    }
    return pixels;
}

void BM_PlainLoopWholeGrid(benchmark::State& state) {
    const MemorySurface shades = FourShades();
    const PlainPixels picture = PlainCopyOf(shades);
    PlainPixels pixels = picture;
    MemorySurface surface = shades;
    if (PlainCharMap(pixels) != BuildCharMap(kWholeGrid, surface, {})) {
        state.SkipWithError("the plain loop writes another text than the writer");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        pixels = picture;
        state.ResumeTiming();
        benchmark::DoNotOptimize(PlainCharMap(pixels));
    }
}
BENCHMARK(BM_PlainLoopWholeGrid)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

// The writer and the plain loop timed in turns within each iteration, each first every other
// time, so both meet the same machine at the same moment; the ratio counter is the writer's time
// over the loop's.
void BM_WriterOverPlainLoop(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const MemorySurface shades = FourShades();
    const PlainPixels picture = PlainCopyOf(shades);
    MemorySurface surface;
    PlainPixels pixels;
    Clock::duration writer{};
    Clock::duration plain{};
    const auto timed = [](Clock::duration& total, auto convert) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(convert());
        total += Clock::now() - start;
    };
    bool writerFirst = true;
    for (auto _ : state) {
        surface = shades;
        pixels = picture;
        const auto runWriter = [&] {
            timed(writer, [&] { return BuildCharMap(kWholeGrid, surface, {}); });
        };
        const auto runPlain = [&] { timed(plain, [&] { return PlainCharMap(pixels); }); };
        if (writerFirst) {
            runWriter();
            runPlain();
        } else {
            runPlain();
            runWriter();
        }
        writerFirst = !writerFirst;
    }
    state.counters["ratio"] =
        std::chrono::duration<double>(writer) / std::chrono::duration<double>(plain);
}
BENCHMARK(BM_WriterOverPlainLoop)->Repetitions(10)->ReportAggregatesOnly(true);

// A 256 x 128 picture laid over the background, a third of its pixels opaque, a third
// transparent and a third translucent.
void BM_CompositeOntoArea(benchmark::State& state) {
    std::vector<Argb> picture(kGridPixelWidth * kGridPixelHeight);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const Argb alpha = i % 3 == 0 ? 0xFF : i % 3 == 1 ? 0x00 : (i * 37) % 256;
        picture[i] = alpha << 24 | static_cast<Argb>(i * 2654435761u) >> 8;
    }
    std::vector<Argb> area(picture.size());
    for (auto _ : state) {
        CompositeOntoArea({picture, kGridPixelWidth, kGridPixelHeight, kGridPixelWidth},
                          OpaqueArgb(0, 128, 128),
                          {area, kGridPixelWidth, kGridPixelHeight, kGridPixelWidth});
        benchmark::DoNotOptimize(area.data());
    }
}
BENCHMARK(BM_CompositeOntoArea)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace tilvane::core
