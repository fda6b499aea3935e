#pragma once
// The body of a reply as it comes off the connection, unpacked here when the server compressed
// it. The client asks for gzip and deflate itself and unpacks them as the bytes arrive, rather
// than leaving it to the network layer, which drops the length a compressed reply announces
// (so a reply cut short would pass for whole), turns a stream it cannot unpack into an empty
// body with status 200, and refuses large replies that compress well (its guard stops past
// 10 MiB unpacked at 40:1; lists of thousands of records compress better than that).
//
// A body is taken a piece at a time: one step reads or unpacks at most kPieceBytes, so no
// single event of the UI thread copies or unpacks a large body whole, however much of it the
// network layer holds by then.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

class QIODevice;

class ReplyBody {
public:
    // What one step reads off the connection, or unpacks, at most.
    static constexpr qsizetype kPieceBytes = 1024 * 1024;
    // The codings the client asks for, as the Accept-Encoding header names them.
    static constexpr const char *kAcceptedCodings = "gzip, deflate";

    // `limit`: the most bytes the body may have, unpacked.
    explicit ReplyBody(qint64 limit);
    ~ReplyBody();
    ReplyBody(const ReplyBody &) = delete;
    ReplyBody &operator=(const ReplyBody &) = delete;

    // Once the reply's headers are in: its Content-Encoding header (empty when none) and the
    // length it announces for what comes over the connection. The buffer reserves at most
    // `reserveAtMost` of that length before any of it has come. Returns why the body cannot
    // be read: a coding the client did not ask for, or no memory for the buffer.
    std::optional<QString> begin(QByteArrayView contentEncoding, std::optional<qint64> announced,
                                 qsizetype reserveAtMost);

    // One step: a piece read off `source` and, when the body is compressed, unpacked. Returns
    // why the body cannot be read on: a stream that does not unpack, a body over the limit, no
    // memory for it.
    std::optional<QString> step(QIODevice &source);
    // Whether a step now would take more of the body: bytes wait in `source`, or read bytes
    // wait to be unpacked.
    bool hasMore(const QIODevice &source) const;

    // The bytes read off the connection so far (compressed, where the body is).
    qint64 received() const { return m_received; }
    // Whether a compressed body ended where its stream ends. A stream that stops short was cut
    // off with its connection; a body that never began is whole.
    bool complete() const;
    // The body unpacked so far, and the buffer it is in.
    qsizetype size() const { return m_bytes.size(); }
    qsizetype capacity() const { return m_bytes.capacity(); }

    // The body, unpacked.
    QByteArray take() &&;

private:
    enum class Coding { Identity, Gzip, Deflate };

    std::optional<QString> readPiece(QIODevice &source, qsizetype most);
    std::optional<QString> unpackPiece();
    std::optional<QString> room(qsizetype needed);
    bool waitsForHeader() const;
    QString tooLarge() const;

    struct Inflater;

    qint64 m_limit;
    Coding m_coding = Coding::Identity;
    std::optional<qint64> m_announced;
    QByteArray m_bytes;    // the body, unpacked
    QByteArray m_packed;   // compressed bytes read and not yet unpacked
    qsizetype m_packedAt = 0;
    qint64 m_received = 0;
    std::unique_ptr<Inflater> m_inflater;
};
