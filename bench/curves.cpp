// Response curves: an 18-filter input equaliser recomputed and summed, one band alone, and the same
// equaliser recompute with every section evaluated literally (cosine, sine, square root, logarithm).
// The last two run the recompute again inside a QApplication: once as the program runs it (the graph
// clears the upper vector state first), once right after a Qt string hash left that state dirty.
#include "BenchApp.h"
#include "model/EQ.h"
#include "platform/VectorState.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>

namespace {

// Every filter active: 16 bands with gains and widths spread over their ranges, 48 dB crossovers.
void SetUp(CEQ& eq)
{
    eq.InitInputEQ();
    eq.SetGraphRect({0, 0, 600, 300});
    for (int i = 0; i < 16; ++i) {
        CFilter& f = *eq.GetAt(i);
        f.SetType(i == 0 ? FilterLowShelf : i == 15 ? FilterHighShelf : FilterPeq);
        f.SetWidthIndex(10 + 17 * i);
        f.SetGainIndex(i % 2 ? 260 - 3 * i : 140 + 5 * i);
    }
    eq.GetHighPass()->SetFreq(80);
    eq.GetLowPass()->SetFreq(12000);
}

void Recompute(CEQ& eq)
{
    for (int i = 0; i < eq.GetSize(); ++i)
        eq.GetAt(i)->UpdateResponse();
    eq.SumCurve();
}

// The same work with the literal section evaluation: responses, their sum, the summed rows.
void RecomputeLiteral(const CEQ& eq, std::array<ResponseCurve, 18>& curves, std::array<int, kFreqGridSize>& rows)
{
    for (int i = 0; i < eq.GetSize(); ++i) {
        SectionCascade cascade;
        auto& curve = curves[static_cast<std::size_t>(i)];
        if (eq.GetAt(i)->DesignSections(cascade))
            EvaluateCascadeLiteral(cascade, curve);
        else
            curve.fill(0.0);
    }
    for (std::size_t k = 0; k < kFreqGridSize; ++k) {
        double sum = 0.0;
        for (int i = 0; i < eq.GetSize(); ++i)
            sum += curves[static_cast<std::size_t>(i)][k];
        rows[k] = DbToY(sum, eq.GetPlotHeight()) + 10;
    }
}

void BM_EqualiserRecompute18(benchmark::State& state)
{
    CEQ eq;
    SetUp(eq);
    for (auto _ : state) {
        Recompute(eq);
        benchmark::DoNotOptimize(eq.GetSumPoints().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_EqualiserRecompute18)->Unit(benchmark::kMicrosecond);

void BM_EqualiserRecompute18Literal(benchmark::State& state)
{
    CEQ eq;
    SetUp(eq);
    std::array<ResponseCurve, 18> curves{};
    std::array<int, kFreqGridSize> rows{};
    for (auto _ : state) {
        RecomputeLiteral(eq, curves, rows);
        benchmark::DoNotOptimize(rows.data());
        benchmark::ClobberMemory();
    }
    // Agreement of the two forms on this equaliser, in dB, where the literal value is above -60 dB.
    Recompute(eq);
    double worst = 0.0;
    for (int i = 0; i < eq.GetSize(); ++i)
        for (std::size_t k = 0; k < kFreqGridSize; ++k) {
            const double ref = curves[static_cast<std::size_t>(i)][k];
            if (ref > -60.0)
                worst = std::max(worst, std::abs(ref - eq.GetAt(i)->GetResponse()[k]));
        }
    state.counters["max_diff_dB"] = worst;
}
BENCHMARK(BM_EqualiserRecompute18Literal)->Unit(benchmark::kMicrosecond);

void BM_BandResponse(benchmark::State& state)
{
    CFilter f;
    f.SetGraphRect({0, 0, 600, 300});
    f.SetWidthIndex(99);
    f.SetGainIndex(260);
    for (auto _ : state) {
        f.UpdateResponse();
        benchmark::DoNotOptimize(f.GetResponse().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_BandResponse)->Unit(benchmark::kMicrosecond);

void BM_CrossoverResponse48dB(benchmark::State& state)
{
    CFilter f;
    f.SetType(FilterHighPass);
    f.SetIsBand(false);
    f.SetXoverKind(XoverButterworth);
    f.SetSlope(3);
    f.SetFreq(80);
    f.SetGraphRect({0, 0, 600, 300});
    for (auto _ : state) {
        f.UpdateResponse();
        benchmark::DoNotOptimize(f.GetResponse().data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CrossoverResponse48dB)->Unit(benchmark::kMicrosecond);

// Qt hashes strings all the time (QHash, QSet, the font caches); one hash is enough to dirty the state.
std::size_t QtStringHash()
{
    static const QString key = QStringLiteral("a key of the font cache, forty characters");
    return qHash(key, 12345);
}

// The recompute in an application, with or without clearing the upper state the hash left dirty.
void RecomputeInApp(benchmark::State& state, bool clear)
{
    BenchApplication();
    CEQ eq;
    SetUp(eq);
    for (auto _ : state) {
        benchmark::DoNotOptimize(QtStringHash());
        if (clear)
            ClearUpperVectorState();
        Recompute(eq);
        benchmark::DoNotOptimize(eq.GetSumPoints().data());
        benchmark::ClobberMemory();
    }
}

void BM_EqualiserRecompute18InApp(benchmark::State& state) { RecomputeInApp(state, true); }
BENCHMARK(BM_EqualiserRecompute18InApp)->Unit(benchmark::kMicrosecond);

void BM_EqualiserRecompute18InAppUncleared(benchmark::State& state) { RecomputeInApp(state, false); }
BENCHMARK(BM_EqualiserRecompute18InAppUncleared)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {});
}
