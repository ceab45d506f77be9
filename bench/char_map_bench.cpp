#include "char_map_writer.h"
#include "compositing.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace tilvane {
namespace {

// The whole grid with comments on: 32,768 reads, as many draws and about 42 KB of text. The
// picture is restored, untimed, before each build so every pixel keeps its own level rather
// than the preview red of the build before.
void BM_BuildCharMapWholeGrid(benchmark::State& state) {
    MemorySurface picture;
    for (int y = 0; y < MemorySurface::kHeight; ++y) {
        for (int x = 0; x < MemorySurface::kWidth; ++x) {
            const int grey = ((x * 7 + y * 13) % 4) * 85;
            picture.Draw(x, y, PackColour(grey, grey, grey));
        }
    }
    const TileSelection wholeGrid{0, 0, kGridColumns, kGridRows};
    MemorySurface surface;
    for (auto _ : state) {
        state.PauseTiming();
        surface = picture;
        state.ResumeTiming();
        benchmark::DoNotOptimize(BuildCharMap(wholeGrid, surface, true));
    }
}
BENCHMARK(BM_BuildCharMapWholeGrid)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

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
} // namespace tilvane
