// 100,000 real items of a report view sorted by two keys (the view's SortList: the items'
// own comparisons, the tie-break by real index) against std::sort of the same two keys
// with the same tie-break over plain vectors. Run: QT_QPA_PLATFORM=offscreen
// build/release/bench/report/report_sort_bench; the ratio of the two times is the
// view's overhead.

#include "Nvx/Dll/views/NvxReportView.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace {

constexpr int kItems = 100000;

// The fixed seed gives every run the same keys. With 1000 possible first keys for 100,000 items,
// about 100 items share each one, so the second key decides many comparisons.
struct Keys {
  std::vector<int> first, second;
  Keys() : first(kItems), second(kItems) {
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> few(0, 999), many(-1000000, 1000000);
    for (int i = 0; i < kItems; ++i) {
      first[i] = few(random);
      second[i] = many(random);
    }
  }
};

// Built on the first call, which both benchmarks make before their timed loop, and then shared, so
// both sort identical data.
const Keys& keys() {
  static const Keys k;
  return k;
}

class TwoKeyItem : public CNvxReportViewItem {
 public:
  TwoKeyItem(CNvxReportView* view, int a, int b) : CNvxReportViewItem(view), a_(a), b_(b) {}
  // Column 0 compares a_, any other column b_. The unchecked cast requires every item in the view
  // to be a TwoKeyItem.
  int OnCompareItem(const CNvxReportViewItem* other, UINT column) const override {
    const auto* o = static_cast<const TwoKeyItem*>(other);
    return column == 0 ? Compare(a_, o->a_) : Compare(b_, o->b_);
  }

 private:
  int a_, b_;
};

void ReportViewSortList(benchmark::State& state) {
  CNvxReportView::SerializeColWidthAndHiddenDefault(FALSE);
  CNvxReportView::SerializeColOrderDefault(FALSE);
  CNvxReportView::SerializeSortStateDefault(FALSE);
  CNvxReportView view;
  const std::vector<CString> labels{"First", "Second"};
  view.AddRealCols(labels);
  // Items go in by rising i, so the order of adding matches the indices that StdSortSameKeys
  // sorts.
  for (int i = 0; i < kItems; ++i) view.AddRealItem(new TwoKeyItem(&view, keys().first[i], keys().second[i]));
  view.DisplayRealItems(FALSE);
  const std::vector<CNvxReportView::SORT_STATE_REALCOL> byTwo{{0, TRUE}, {1, FALSE}};
  for (auto _ : state) {
    state.PauseTiming();
    // An untimed sort without keys separates the timed ones, so no timed call directly follows
    // another with the same keys.
    view.SortList(std::vector<CNvxReportView::SORT_STATE_REALCOL>{});
    state.ResumeTiming();
    view.SortList(byTwo);
    benchmark::DoNotOptimize(view.ScreenItems().data());
  }
}
BENCHMARK(ReportViewSortList)->Unit(benchmark::kMillisecond);

void StdSortSameKeys(benchmark::State& state) {
  const std::vector<int>& first = keys().first;
  const std::vector<int>& second = keys().second;
  std::vector<unsigned> order(kItems);
  for (auto _ : state) {
    state.PauseTiming();
    // Restores the order 0, 1, 2, ... so that no round starts from the sorted result of the one
    // before.
    std::iota(order.begin(), order.end(), 0u);
    state.ResumeTiming();
    // First key rising, second falling: (5, 20) comes before (5, 10). For equal pairs the lower
    // index wins, which leaves no ties and so gives one definite result although std::sort is not
    // stable.
    std::sort(order.begin(), order.end(), [&](unsigned a, unsigned b) {
      if (first[a] != first[b]) return first[a] < first[b];
      if (second[a] != second[b]) return second[a] > second[b];
      return a < b;
    });
    benchmark::DoNotOptimize(order.data());
  }
}
BENCHMARK(StdSortSameKeys)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Has to happen before the QApplication is constructed, which reads the variable; a platform set
  // by the caller is kept.
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
