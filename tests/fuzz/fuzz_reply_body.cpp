// A reply's body on arbitrary bytes, as a connection hands them over: the first byte names the
// coding (sent as it is, gzip or deflate) and how many bytes arrive at a time; the rest is the
// body. Each step takes at most a piece off the connection and unpacks at most a piece; the
// body never grows past its limit; a step that leaves more to do has moved something on, so
// the reading ends; a body sent as it is comes out as it went in.

#include "data/services/reply_body.h"
#include "fuzz_support.h"

#include <QBuffer>
#include <cstdint>

namespace {

// The connection: the body's bytes, `step` more of them each time some arrive.
class Trickle : public QBuffer {
public:
    Trickle(const QByteArray &bytes, qint64 step) : m_size(bytes.size()), m_step(step)
    {
        setData(bytes);
        open(QIODevice::ReadOnly);
    }
    void arrive() { m_arrived = std::min(m_size, m_arrived + m_step); }
    bool allArrived() const { return m_arrived == m_size; }
    qint64 bytesAvailable() const override { return m_arrived - pos(); }

protected:
    qint64 readData(char *data, qint64 most) override
    {
        return QBuffer::readData(data, std::min(most, m_arrived - pos()));
    }

private:
    qint64 m_size;
    qint64 m_step;
    qint64 m_arrived = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    static const char *const codings[] = {"", "gzip", "deflate"};
    const char *coding = codings[data[0] % 3];
    // 1, 2, 4 ... 128 bytes at a time, or all of them at once.
    const int shift = (data[0] / 3) % 9;
    const QByteArray sent(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    Trickle connection(sent, shift == 8 ? qint64(sent.size()) + 1 : qint64(1) << shift);
    constexpr qint64 limit = 4 * 1024 * 1024;

    ReplyBody body(limit);
    if (body.begin(QByteArray(coding), qint64(sent.size()), 64 * 1024))
        return 0;
    for (;;) {
        connection.arrive();
        while (body.hasMore(connection)) {
            const qsizetype had = body.size();
            const qint64 received = body.received();
            if (body.step(connection))
                return 0; // refused: a stream that does not unpack, or one past the limit
            fuzz::check(body.size() <= limit, "a body grew past its limit");
            fuzz::check(body.size() - had <= ReplyBody::kPieceBytes, "one step unpacked more than a piece");
            fuzz::check(body.received() - received <= ReplyBody::kPieceBytes, "one step read more than a piece");
            fuzz::check(body.size() > had || body.received() > received || !body.hasMore(connection),
                        "a step that moved nothing on left more to do");
        }
        if (connection.allArrived())
            break;
    }
    const bool complete = body.complete();
    const QByteArray out = std::move(body).take();
    if (coding[0] == '\0')
        fuzz::check(complete && out == sent, "a body sent as it is came out changed");
    return 0;
}
