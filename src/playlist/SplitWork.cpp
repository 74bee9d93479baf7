#include "SplitWork.h"

#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <exception>
#include <future>
#include <memory>
#include <vector>

namespace {
// Below this many items a range costs more to hand over than to run.
constexpr int ItemsPerRange = 1000;
}

void splitWork(int count, const std::function<void(int first, int end)>& work)
{
    const int ranges = std::clamp(count / ItemsPerRange, 1, std::max(1, QThread::idealThreadCount() / 2));
    const int per = (count + ranges - 1) / ranges;
    std::vector<std::future<void>> others;
    for (int first = per; first < count; first += per) {
        auto range = std::make_shared<std::packaged_task<void()>>(
            [&work, first, end = std::min(count, first + per)] { work(first, end); });
        others.push_back(range->get_future());
        QThreadPool::globalInstance()->start([range] { (*range)(); });
    }
    std::exception_ptr failure;
    try {
        work(0, std::min(count, per));
    } catch (...) {
        failure = std::current_exception();
    }
    for (auto& range : others) {
        try {
            range.get();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
    }
    if (failure) std::rethrow_exception(failure);
}
