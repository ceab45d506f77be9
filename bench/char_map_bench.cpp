#include "char_map_writer.h"

#include <benchmark/benchmark.h>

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

} // namespace
} // namespace tilvane
