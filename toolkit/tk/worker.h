#pragma once
// Work away from the UI thread. `onWorker(work)` runs `work` on the thread pool; the coroutine
// that co_awaits the future resumes on its own thread with what the work made. The work shares
// nothing with the UI thread: it owns its inputs (captured by value or moved in) and gives back
// one value, handed over whole, never copied. It must not throw.
//
// A plain function, not a coroutine: the work (and what it owns) is moved into the pool here,
// outside any coroutine frame, so no compiler's handling of captures in a co_await operand can
// leave a second owner of the inputs behind.

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <type_traits>

namespace tk {

template <class Work>
QFuture<std::shared_ptr<std::invoke_result_t<Work &>>> onWorker(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    return QtConcurrent::run([work = std::move(work)]() mutable { return std::make_shared<Result>(work()); });
}

// The same on a pool of the caller's, for work that must not take every thread (or the memory
// every thread would hold at once).
template <class Work>
QFuture<std::shared_ptr<std::invoke_result_t<Work &>>> onWorker(QThreadPool *pool, Work work)
{
    using Result = std::invoke_result_t<Work &>;
    return QtConcurrent::run(pool, [work = std::move(work)]() mutable { return std::make_shared<Result>(work()); });
}

} // namespace tk
