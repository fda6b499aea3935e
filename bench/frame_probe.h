#pragma once
// How a benchmark's child sees its frames: the window's first, when it sends its request, and
// the first that shows what it waits for.

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <functional>

namespace bench {

// Watches every paint of the program: once the window's first frame is drawn it calls
// `atFirstFrame` (where a child notes its memory and sends its request); after that, once the
// first frame `isReady` accepts has been drawn, `atReady`, once.
class FrameProbe : public QObject {
public:
    FrameProbe(std::function<void()> atFirstFrame, std::function<bool(QObject *)> isReady,
               std::function<void()> atReady)
        : m_atFirstFrame(std::move(atFirstFrame)), m_isReady(std::move(isReady)), m_atReady(std::move(atReady))
    {
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_done)
            return false;
        if (!m_framed) {
            m_framed = true;
            QTimer::singleShot(0, this, [this] {
                m_started = true;
                m_atFirstFrame();
            });
        } else if (m_started && m_isReady(watched)) {
            m_done = true;
            QTimer::singleShot(0, this, m_atReady);
        }
        return false;
    }

private:
    std::function<void()> m_atFirstFrame;
    std::function<bool(QObject *)> m_isReady;
    std::function<void()> m_atReady;
    bool m_framed = false, m_started = false, m_done = false;
};

} // namespace bench
