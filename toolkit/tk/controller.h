#pragma once
// Controllers hold the state a screen shows; views bind to them and refresh on changed().

#include <QObject>
#include <QPointer>
#include <functional>

namespace tk {

class Controller : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void notify() { emit changed(); }

signals:
    void changed();
};

// Calls `refresh` whenever `controller` notifies, for as long as `view` lives.
template <class C, class F>
QMetaObject::Connection bind(QObject *view, C *controller, F &&refresh)
{
    return QObject::connect(controller, &Controller::changed, view, std::forward<F>(refresh));
}

// The liveness guard for code that resumes after a co_await: the object may be gone by then.
using Guard = QPointer<QObject>;
inline Guard guard(QObject *o) { return Guard(o); }

} // namespace tk
