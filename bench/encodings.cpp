// Lookups every curve and handle computation makes.
#include "model/DataDefine.h"

#include <benchmark/benchmark.h>

static void BM_FreqToIndex(benchmark::State& state)
{
    double f = 20.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FreqToIndex(f));
        // Frequency climbs 1% per iteration and wraps from above 20000 back to 20, spreading
        // lookups over the whole range.
        f = f > 20000.0 ? 20.0 : f * 1.01;
    }
}
BENCHMARK(BM_FreqToIndex);

static void BM_QToIndex(benchmark::State& state)
{
    double q = 0.3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(QToIndex(q));
        // Q climbs 5% per step from 0.3, wrapping after passing 150.
        q = q > 150.0 ? 0.3 : q * 1.05;
    }
}
BENCHMARK(BM_QToIndex);
