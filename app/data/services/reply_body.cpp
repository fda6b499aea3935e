#include "data/services/reply_body.h"

#include <QIODevice>
#include <QList>
#include <algorithm>
#include <limits>
#include <new>
#include <zlib.h>

struct ReplyBody::Inflater {
    z_stream stream{};
    bool started = false;
    bool ended = false; // the stream (or the last gzip member) reached its end

    ~Inflater()
    {
        if (started)
            inflateEnd(&stream);
    }
};

ReplyBody::ReplyBody(qint64 limit) : m_limit(limit) {}

ReplyBody::~ReplyBody() = default;

QString ReplyBody::tooLarge() const
{
    return QStringLiteral("Reply larger than %1 bytes").arg(m_limit);
}

std::optional<QString> ReplyBody::begin(QByteArrayView contentEncoding, std::optional<qint64> announced,
                                        qsizetype reserveAtMost)
{
    // "gzip", "x-gzip", "deflate", with "identity" standing for no coding; a body coded twice,
    // or in a coding the client did not ask for, cannot be read.
    QList<QByteArray> codings;
    for (const QByteArray &part : contentEncoding.toByteArray().split(','))
        if (const QByteArray name = part.trimmed().toLower(); !name.isEmpty() && name != "identity")
            codings << name;
    if (codings.size() > 1 || (codings.size() == 1 && codings[0] != "gzip" && codings[0] != "x-gzip" &&
                                codings[0] != "deflate"))
        return QStringLiteral("The reply's content coding \"%1\" is not one the client asked for")
            .arg(QString::fromLatin1(contentEncoding.toByteArray()));
    m_coding = codings.isEmpty() ? Coding::Identity : codings[0] == "deflate" ? Coding::Deflate : Coding::Gzip;
    m_announced = announced;
    if (m_coding != Coding::Identity)
        m_inflater = std::make_unique<Inflater>();
    // Only a body sent as it is has its unpacked size announced; a compressed one is measured as
    // it unpacks.
    if (m_coding == Coding::Identity && announced && *announced > m_limit)
        return tooLarge();
    if (announced)
        if (auto why = room(qsizetype(std::min<qint64>(*announced, reserveAtMost))))
            return why;
    return std::nullopt;
}

bool ReplyBody::hasMore(const QIODevice &source) const
{
    return (m_packedAt < m_packed.size() && !waitsForHeader()) || source.bytesAvailable() > 0;
}

bool ReplyBody::waitsForHeader() const
{
    // Which form a deflate body is in takes its first two bytes to tell.
    return m_coding == Coding::Deflate && !m_inflater->started && m_packed.size() - m_packedAt < 2;
}

bool ReplyBody::complete() const
{
    if (m_coding == Coding::Identity || m_received == 0)
        return true;
    return m_inflater->ended && m_packedAt == m_packed.size();
}

QByteArray ReplyBody::take() &&
{
    return std::move(m_bytes);
}

std::optional<QString> ReplyBody::room(qsizetype needed)
{
    if (needed <= m_bytes.capacity())
        return std::nullopt;
    // The buffer grows by doubling, never past the length a body sent as it is announced: a whole
    // reply holds no slack, and one whose bytes stop coming holds at most twice what came.
    const qint64 ceiling = m_coding == Coding::Identity && m_announced ? *m_announced : m_limit + 1;
    const qint64 doubled = std::max<qint64>(needed, 2 * qint64(m_bytes.capacity()));
    try {
        m_bytes.reserve(qsizetype(std::max<qint64>(needed, std::min(doubled, ceiling))));
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory after %1 bytes of the reply").arg(m_bytes.size());
    }
    return std::nullopt;
}

std::optional<QString> ReplyBody::readPiece(QIODevice &source, qsizetype most)
{
    QByteArray &into = m_coding == Coding::Identity ? m_bytes : m_packed;
    const qsizetype available = qsizetype(std::min<qint64>(source.bytesAvailable(), most));
    if (available <= 0)
        return std::nullopt;
    if (m_coding == Coding::Identity) {
        if (m_bytes.size() + available > m_limit)
            return tooLarge();
        if (auto why = room(m_bytes.size() + available))
            return why;
    } else {
        // What was read and not yet unpacked (no more than a byte) stays in front of the new.
        m_packed.remove(0, m_packedAt);
        m_packedAt = 0;
    }
    const qsizetype had = into.size();
    try {
        into.resize(had + available);
    } catch (const std::bad_alloc &) {
        return QStringLiteral("Out of memory after %1 bytes of the reply").arg(m_bytes.size());
    }
    const qint64 got = source.read(into.data() + had, available);
    into.resize(had + qsizetype(std::max<qint64>(got, 0)));
    m_received += std::max<qint64>(got, 0);
    return std::nullopt;
}

std::optional<QString> ReplyBody::step(QIODevice &source)
{
    if (m_coding == Coding::Identity)
        return readPiece(source, kPieceBytes);
    if (m_packedAt == m_packed.size() || waitsForHeader())
        if (auto why = readPiece(source, kPieceBytes))
            return why;
    return unpackPiece();
}

std::optional<QString> ReplyBody::unpackPiece()
{
    Inflater &z = *m_inflater;
    qsizetype produced = 0;
    while (m_packedAt < m_packed.size() && produced < kPieceBytes) {
        if (!z.started) {
            if (waitsForHeader())
                break;
            // Deflate is the zlib format by its name, though some servers send the bare stream:
            // the first two bytes tell which.
            int windowBits = 15 + 16;
            if (m_coding == Coding::Deflate) {
                const auto *p = reinterpret_cast<const unsigned char *>(m_packed.constData() + m_packedAt);
                const bool zlibHeader = (p[0] & 0x0F) == 8 && ((p[0] << 8) | p[1]) % 31 == 0;
                windowBits = zlibHeader ? 15 : -15;
            }
            if (inflateInit2(&z.stream, windowBits) != Z_OK)
                return QStringLiteral("Out of memory after %1 bytes of the reply").arg(m_bytes.size());
            z.started = true;
        } else if (z.ended) {
            // A gzip body may hold several members one after the other; a zlib stream is one.
            if (m_coding != Coding::Gzip)
                return QStringLiteral("The reply's compressed stream does not unpack (data after its end)");
            inflateReset(&z.stream);
            z.ended = false;
        }
        const qsizetype out = std::min<qsizetype>(kPieceBytes - produced, qsizetype(m_limit + 1 - m_bytes.size()));
        const qsizetype had = m_bytes.size();
        if (auto why = room(had + out))
            return why;
        m_bytes.resize(had + out);
        const qsizetype in = m_packed.size() - m_packedAt;
        z.stream.next_in = reinterpret_cast<Bytef *>(m_packed.data() + m_packedAt);
        z.stream.avail_in = uInt(std::min<qsizetype>(in, std::numeric_limits<uInt>::max()));
        z.stream.next_out = reinterpret_cast<Bytef *>(m_bytes.data() + had);
        z.stream.avail_out = uInt(out);
        const int result = inflate(&z.stream, Z_NO_FLUSH);
        const qsizetype written = out - qsizetype(z.stream.avail_out);
        const qsizetype consumed = qsizetype(z.stream.next_in - reinterpret_cast<Bytef *>(m_packed.data() + m_packedAt));
        m_packedAt += consumed;
        m_bytes.resize(had + written);
        produced += written;
        if (m_bytes.size() > m_limit)
            return tooLarge();
        if (result == Z_STREAM_END) {
            z.ended = true;
        } else if (result == Z_BUF_ERROR && (consumed > 0 || written > 0)) {
            break;
        } else if (result != Z_OK) {
            // Corrupt data, or a stream that takes nothing more of what has come (which would
            // leave the reading waiting for good).
            return QStringLiteral("The reply's compressed stream does not unpack (%1)")
                .arg(QString::fromLatin1(z.stream.msg ? z.stream.msg : "corrupt data"));
        }
    }
    return std::nullopt;
}
