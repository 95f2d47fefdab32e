// Anchors: what this machine does in the same run as the engine's figures, so that
// docs/benchmarks.md can give each figure as a multiple of one that only the machine
// decides. A raw loop of virtual calls stands beside the frame's behaviours, a frame's
// worth of memcpy beside drawing and blending pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "backends/sdl/pixel_blend.h"

namespace pw {
namespace {

struct Ticker {
    virtual ~Ticker() = default;
    virtual void Tick() = 0;
};

struct Counter final : Ticker {
    void Tick() override { ++count; }
    int count = 0;
};

// 1,000 virtual calls through base pointers to objects of their own, as a frame's
// 1,000 behaviours are called, with nothing else around them.
void BM_AnchorVirtualLoop(benchmark::State& state) {
    std::vector<std::unique_ptr<Ticker>> tickers;
    for (int i = 0; i < 1000; ++i)
        tickers.push_back(std::make_unique<Counter>());
    for (auto _ : state) {
        for (auto& t : tickers)
            t->Tick();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AnchorVirtualLoop)->Unit(benchmark::kMicrosecond);

// One 1280 x 720 frame of 32-bit pixels copied: the least that putting a frame's
// pixels back costs.
void BM_AnchorMemcpyFrame(benchmark::State& state) {
    const std::size_t bytes = 1280u * 720u * 4u;
    std::vector<std::uint8_t> from(bytes, 1), to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AnchorMemcpyFrame)->Unit(benchmark::kMicrosecond);

// A translucent colour over the same frame (a dimmer over the whole screen), as the
// software renderer's painter blends it, read from a kept copy: against the memcpy.
void BM_BlendFrame(benchmark::State& state) {
    const std::size_t pixels = 1280u * 720u;
    std::vector<std::uint32_t> under(pixels, 0xFF336699u), out(pixels);
    for (auto _ : state) {
        for (std::size_t y = 0; y < 720; ++y)
            BlendRow(under.data() + y * 1280, out.data() + y * 1280, 1280, 0xFF000000u, 115);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BlendFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pw
