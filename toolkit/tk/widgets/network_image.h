#pragma once
// A picture from a URL, cached in memory and on disk (the user's cache folder), with a
// placeholder while it loads and a picture for failures. Only http and https URLs are fetched.

#include "tk/widgets/picture.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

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

    // Starts loading `url` (nothing happens when it is the current one).
    void setUrl(const QString &url);
    QString url() const { return m_url; }
    State state() const { return m_state; }
    QImage image() const { return m_image; }
    QSize sizeHint() const override { return m_size; }

    // Where the pictures are kept between runs.
    static QString cacheFolder();
    // The file a URL is kept in.
    static QString cacheFileOf(const QString &url);
    // Forgets the pictures kept in memory (the disk copies stay).
    static void clearMemoryCache();
    // How many requests went to the network since start (tests and diagnostics).
    static int networkRequestCount();

signals:
    void loaded();
    void failed();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QCoro::Task<> load(QString url);
    void finish(const QString &url, const QImage &image);

    QSize m_size;
    QString m_url;
    QString m_placeholder;
    QString m_error;
    BoxFit m_fit = BoxFit::Cover;
    bool m_circle = false;
    State m_state = State::Empty;
    QImage m_image;
};

} // namespace tk
