// The solver on seeded deals of each variant, one after another on one core, each with the
// same time budget: the share decided, the share winnable and the time distribution per
// variant, and the most memory one solve held. Run through bench/solver.
//   fennick_solver_bench [--deals N] [--budget SECONDS] [--first D] [--list-undecided]
//                        [--list-times] [benchmark flags, e.g. --benchmark_filter=SolveDeals/3]
// --list-times prints each deal's answer and times, so runs split over cores can be put
// together.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <string>
#include <vector>

#include "model/Solver.h"

namespace {

// Settings that main fills from the command line before any benchmark runs; SolveDeals only reads
// them.
int g_deals = 1000;
double g_budget = 10;
std::uint32_t g_first = 1;
bool g_list = false;
bool g_times = false;

// The CPU time of this thread: on a shared machine the wall clock also counts the time the
// solver waited for the core.
double ThreadSeconds() {
    // Only the difference between two readings taken on the same thread means anything.
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Nearest-rank percentile; the vector is taken by value so that sorting leaves the caller's order
// alone. Of ten values, p = 0.9 gives 0.9 * 9 + 0.5 = 8.6, so index 8, the ninth smallest; p = 0
// is the smallest, p = 1 the largest. An empty list gives 0.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t i = std::min(
        v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5));
    return v[i];
}

// Solves deals g_first to g_first + g_deals - 1 of the variant in the benchmark's argument. With a
// first deal of 501 and 250 deals that is 501 to 750, so runs split over cores can take ranges
// that do not overlap.
void SolveDeals(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    std::vector<double> seconds, cpuSeconds;
    int winnable = 0, lost = 0, undecided = 0;
    std::size_t peak = 0;
    std::uint64_t nodes = 0;
    for (auto _ : state) {
        for (int i = 0; i < g_deals; ++i) {
            const std::uint32_t n = g_first + static_cast<std::uint32_t>(i);
            Deal::Order stock;
            Deal::StockOf(mode, n, stock);
            // Fresh limits for each deal, so time left over from one is not passed to the next.
            SolveLimits limits;
            limits.seconds = g_budget;
            // The CPU time spans building the opening board as well as the solve, while r.seconds
            // is the solver's own figure.
            const double cpu0 = ThreadSeconds();
            const SolveResult r = Solver::Solve(BoardModel::Opening(stock), limits);
            seconds.push_back(r.seconds);
            cpuSeconds.push_back(ThreadSeconds() - cpu0);
            nodes += r.nodes;
            if (g_times)
                std::printf("  deal %u: %s, %.4f s, %.4f s cpu, %llu positions\n", n,
                            r.verdict == Verdict::Winnable      ? "winnable"
                            : r.verdict == Verdict::NotWinnable ? "not winnable"
                                                                : "undecided",
                            seconds.back(), cpuSeconds.back(),
                            static_cast<unsigned long long>(r.nodes));
            // The largest single solve, not a sum over the deals.
            peak = std::max(peak, r.peakBytes);
            switch (r.verdict) {
                case Verdict::Winnable: {
                    ++winnable;
                    // Every line is played through once more before it counts.
                    BoardModel b = BoardModel::Opening(stock);
                    // A refused step ends the replay early, and the check for a won board below
                    // then decides. A line that fails it ends the benchmark with an error, before
                    // any counter or summary is written.
                    for (const ModelStep& s : r.line)
                        if (!b.Play(s)) break;
                    if (!b.Won()) {
                        state.SkipWithError("a winning line that does not win");
                        return;
                    }
                    break;
                }
                case Verdict::NotWinnable:
                    ++lost;
                    break;
                // Undecided deals are in neither share but stay in the divisor: 900 winnable, 50
                // not and 50 undecided of 1000 give 95 % decided and 90 % winnable.
                case Verdict::Undecided:
                    ++undecided;
                    if (g_list) std::printf("  undecided: deal %u\n", n);
                    break;
            }
        }
    }
    // A double, so the divisions below keep their fractions. It counts the deals of one pass,
    // which is why the benchmark is registered with a single iteration.
    const double n = g_deals;
    state.counters["decided%"] = 100.0 * (winnable + lost) / n;
    state.counters["winnable%"] = 100.0 * winnable / n;
    state.counters["median_ms"] = 1000 * Percentile(seconds, 0.5);
    state.counters["median_cpu_ms"] = 1000 * Percentile(cpuSeconds, 0.5);
    state.counters["p90_ms"] = 1000 * Percentile(seconds, 0.9);
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    std::printf(
        "variant %d, %d deals from %u, budget %.1f s: winnable %d, not winnable %d, undecided "
        "%d; decided %.2f %%, winnable %.2f %%\n"
        "  seconds: min %.4f  p10 %.4f  median %.4f  p90 %.4f  p99 %.4f  max %.4f  mean %.4f  "
        "total %.1f\n"
        "  cpu seconds: p10 %.4f  median %.4f  p90 %.4f  p99 %.4f  max %.4f\n"
        "  positions: %.0f per deal on average; most memory of one solve %.1f MiB\n",
        mode, g_deals, g_first, g_budget, winnable, lost, undecided, 100.0 * (winnable + lost) / n,
        100.0 * winnable / n, Percentile(seconds, 0), Percentile(seconds, 0.1),
        Percentile(seconds, 0.5), Percentile(seconds, 0.9), Percentile(seconds, 0.99),
        Percentile(seconds, 1), std::accumulate(seconds.begin(), seconds.end(), 0.0) / n,
        std::accumulate(seconds.begin(), seconds.end(), 0.0), Percentile(cpuSeconds, 0.1),
        Percentile(cpuSeconds, 0.5), Percentile(cpuSeconds, 0.9), Percentile(cpuSeconds, 0.99),
        Percentile(cpuSeconds, 1), static_cast<double>(nodes) / n,
        static_cast<double>(peak) / (1 << 20));
    // Pushes the summary out now, since stdout may be held in a buffer when it goes to a file or
    // pipe.
    std::fflush(stdout);
}

}  // namespace

// One benchmark per variant, 1 to 3. A single iteration already goes through all the deals; a
// second would add to the same totals while the divisor stayed the same.
BENCHMARK(SolveDeals)->Arg(1)->Arg(2)->Arg(3)->Iterations(1)->Unit(benchmark::kSecond);

// Takes out this program's own flags and hands the rest to the benchmark library. The flags must
// be read before the benchmarks run, as SolveDeals works from the globals.
int main(int argc, char** argv) {
    // The program name stays first, where Initialize expects it.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        // A flag that needs a value but comes last is not taken here and falls through to the
        // library's arguments. Text that is not a number reads as 0 and is raised to the minimum:
        // one deal, 0.001 s, or first deal 1.
        if (!std::strcmp(argv[i], "--deals") && i + 1 < argc)
            g_deals = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--budget") && i + 1 < argc)
            g_budget = std::max(0.001, std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--list-undecided"))
            g_list = true;
        else if (!std::strcmp(argv[i], "--list-times"))
            g_times = true;
        else if (!std::strcmp(argv[i], "--first") && i + 1 < argc)
            g_first = static_cast<std::uint32_t>(std::max(1, std::atoi(argv[++i])));
        else
            rest.push_back(argv[i]);
    }
    int n = static_cast<int>(rest.size());
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    // Read after all the benchmarks, so this is the peak over every variant that ran, unlike the
    // per-solve figure in each summary.
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    std::printf("peak resident memory of the process: %.1f MiB\n",
                static_cast<double>(use.ru_maxrss) / 1024.0);
    benchmark::Shutdown();
    return 0;
}
