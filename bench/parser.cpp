// Throughput of the byte-stream receiver on valid reply frames: whole programs, and short replies mixed as
// a running link sees them (levels, acknowledgements, parameters).
#include "link/Command.h"
#include "model/DeviceFrame.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<BYTE> Repeat(const std::vector<std::vector<BYTE>>& frames, std::size_t minBytes)
{
    std::vector<BYTE> out;
    while (out.size() < minBytes)
        for (const auto& f : frames)
            out.insert(out.end(), f.begin(), f.end());
    return out;
}

void Run(benchmark::State& state, const std::vector<BYTE>& stream)
{
    CCommand cmd;
    const std::size_t chunk = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += chunk)
            cmd.AssembleFrame(std::span<const BYTE>(stream).subspan(at, std::min(chunk, stream.size() - at)));
        benchmark::DoNotOptimize(cmd.GetReceivedRecord().data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(stream.size()));
}

void BM_AssemblePrograms(benchmark::State& state)
{
    std::vector<BYTE> image(1208);
    for (std::size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<BYTE>(i * 13);
    static const auto stream = Repeat({BuildFrame({0, CMD_RECALL_PRESET, 0, 1, 0, ITEM_NONE}, image)}, 1 << 20);
    Run(state, stream);
}

void BM_AssembleShortReplies(benchmark::State& state)
{
    static const auto stream = Repeat({BuildFrame({0, CMD_READ_LEVELS, 0, 0, 0, 0}, std::vector<BYTE>(11, 5)),
                                       BuildFrame({0, CMD_ACK, 1, 0, 0, 3}, {}),
                                       BuildFrame({0, CMD_READ_ITEM, BLOCK_SYSTEM, 0, 0, 9}, std::vector<BYTE>(8, 20))},
                                      1 << 20);
    Run(state, stream);
}

} // namespace

// Argument: bytes per read (a serial read, a socket read, one large buffer).
BENCHMARK(BM_AssemblePrograms)->Arg(64)->Arg(2000)->Arg(1 << 20);
BENCHMARK(BM_AssembleShortReplies)->Arg(64)->Arg(2000)->Arg(1 << 20);
