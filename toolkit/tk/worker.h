#pragma once
// Work away from the UI thread. `onWorker(work)` runs `work` on the thread pool and resumes the
// awaiting coroutine on its own thread with what it made. The work shares nothing with the UI
// thread: it owns its inputs (captured by value or moved in) and gives back one value, handed
// over whole, never copied. It must not throw.

#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>
#include <memory>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>
#include <type_traits>

namespace tk {

template <class Work>
QCoro::Task<std::shared_ptr<std::invoke_result_t<Work &>>> onWorker(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    QFuture<std::shared_ptr<Result>> future =
        QtConcurrent::run([work = std::move(work)]() mutable { return std::make_shared<Result>(work()); });
    co_return co_await qCoro(future).waitForFinished();
}

} // namespace tk
