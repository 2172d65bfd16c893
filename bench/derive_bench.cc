// Derive throughput in tokens per second, from 1,000 to 1,000,000 input
// tokens: time per token should stay flat as the item grows.
//   build/bench/bench/tellwise-bench --benchmark_counters_tabular=true
//
// glibc hands blocks above 32 MB out as fresh pages from the kernel and
// gives them back on free, so at a million tokens every call would pay for
// the kernel zeroing a few hundred megabytes while smaller items reuse warm
// memory. The benchmark keeps freed memory in the heap so that every size
// measures the core's own work; --fresh_memory keeps glibc's defaults.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "entry_call.h"
#include "lib.h"
#include "synthetic.h"
#include "text/lexer.h"
#include "text/span_table.h"
#include "syntax/wire.h"

namespace {

using namespace tellwise;
using bench::Shape;

struct Input {
  TokenStream tokens;
  String wire;
  std::uint32_t span_count = 0;
};

Input make_input(Shape shape, std::size_t size) {
  SpanTable spans;
  LexResult lexed = lex(bench::synthetic_item(shape, size), spans);
  Input input;
  input.tokens = std::move(lexed.tokens);
  encode_wire(input.tokens, input.wire);
  input.span_count = static_cast<std::uint32_t>(spans.size());
  return input;
}

void count_tokens(benchmark::State& state, const Input& input) {
  state.counters["tokens"] = static_cast<double>(input.tokens.size());
  state.counters["tokens/s"] = benchmark::Counter(
      static_cast<double>(input.tokens.size()), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["ns/token"] = benchmark::Counter(
      static_cast<double>(input.tokens.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
      benchmark::Counter::OneK::kIs1000);
}

// What the compiler pays: decode, parse, expand, encode the answer.
void BM_Entry(benchmark::State& state, Shape shape) {
  const Input input = make_input(shape, static_cast<std::size_t>(state.range(0)));
  support::Answer answer;
  for (auto _ : state) {
    support::call_entry(input.wire.to<std::string_view>(), input.span_count, answer);
    benchmark::DoNotOptimize(answer.bytes.data());
  }
  if (!answer.is_tokens()) state.SkipWithError("the derive did not expand");
  count_tokens(state, input);
}

// Parse and expansion on tokens already in the model.
void BM_DeriveError(benchmark::State& state, Shape shape) {
  const Input input = make_input(shape, static_cast<std::size_t>(state.range(0)));
  std::size_t out = 0;
  for (auto _ : state) {
    const TokenStream output = derive_error(input.tokens);
    out = output.size();
    benchmark::DoNotOptimize(out);
  }
  count_tokens(state, input);
}

void sizes(benchmark::internal::Benchmark* b) {
  b->Arg(1000)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(BM_Entry, enum, Shape::Enum)->Apply(sizes);
BENCHMARK_CAPTURE(BM_Entry, struct, Shape::Struct)->Apply(sizes);
BENCHMARK_CAPTURE(BM_DeriveError, enum, Shape::Enum)->Apply(sizes);
BENCHMARK_CAPTURE(BM_DeriveError, struct, Shape::Struct)->Apply(sizes);

}  // namespace

int main(int argc, char** argv) {
  bool fresh_memory = false;
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--fresh_memory") == 0) {
      fresh_memory = true;
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;
#if defined(__GLIBC__)
  if (!fresh_memory) {
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, INT32_MAX);
  }
#endif
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
