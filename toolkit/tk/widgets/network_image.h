#pragma once
// A picture from a URL, cached in memory and on disk (the user's cache folder), with a
// placeholder while it loads and a picture for failures. Only http and https URLs are fetched.
// The picture is read and decoded on a worker at the size of its box (see picture_decoder.h):
// one that declares itself far beyond its box shows the failure picture, and what is kept in
// memory is the box's pixels, never the picture's own.

#include "tk/widgets/picture.h"
#include "tk/widgets/picture_decoder.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <qcoro/qcorotask.h>

class QThreadPool;

namespace tk {

class NetworkImage : public QWidget {
    Q_OBJECT
public:
    enum class State { Empty, Loading, Loaded, Failed };

    explicit NetworkImage(const QSize &size, QWidget *parent = nullptr);
    ~NetworkImage() override;

    // The asset shown while loading and (unless setErrorAsset) when loading fails.
    void setPlaceholderAsset(const QString &key);
    void setErrorAsset(const QString &key);
    void setFit(BoxFit fit);
    void setCircle(bool circle);
    void setImageSize(const QSize &size);
    // The largest box the picture is shown in, for a picture that takes its width from its own
    // shape (the widget's size is set once it has loaded); by default the widget's size. Set it
    // before the URL.
    void setShownBound(const QSize &bound);

    // Starts loading `url` (nothing happens when it is the current one).
    void setUrl(const QString &url);
    QString url() const { return m_url; }
    State state() const { return m_state; }
    // In device pixels, at the size of the box.
    QImage image() const { return m_image; }
    // The picture's own size as its header declares it (an SVG's default size), once loaded.
    QSize sourceSize() const { return m_source; }
    QSize sizeHint() const override { return m_size; }

    // Where the pictures are kept between runs.
    static QString cacheFolder();
    // The file a URL is kept in.
    static QString cacheFileOf(const QString &url);
    // Forgets the pictures kept in memory (the disk copies stay).
    static void clearMemoryCache();
    // How many requests went to the network since start (tests and diagnostics).
    static int networkRequestCount();
    // Where pictures are read and decoded: two threads, so that a page of pictures neither takes
    // every thread of the machine nor holds every picture's decoding memory at once.
    static QThreadPool *decodingPool();

signals:
    void loaded();
    void failed();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    using Wanted = std::shared_ptr<std::atomic_bool>;
    PictureBox shownBox() const;
    QCoro::Task<> load(QString url, QString key, PictureBox box, Wanted wanted);
    void finish(const QImage &image, const QSize &source);

    QSize m_size;
    QSize m_bound;
    // Cleared when the picture is no longer wanted (another URL, or the widget is gone), so that
    // work still waiting for a worker is dropped, and a late result is told from the current one.
    Wanted m_wanted;
    QString m_url;
    QString m_placeholder;
    QString m_error;
    BoxFit m_fit = BoxFit::Cover;
    bool m_circle = false;
    State m_state = State::Empty;
    QImage m_image;
    QSize m_source;
};

} // namespace tk
