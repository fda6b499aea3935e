/*
 * Turns a reply's raw bytes into what the client reads of it: the charset comes from the
 * Content-Type header, the bytes are checked against it and brought to UTF-8, and the text is
 * parsed along one of three reader paths (streamed text, document, or plain JSON value) or kept as
 * a value when no reader is given. decodeWhole releases each buffer as soon as the next stage no
 * longer needs it, and decodeReply wraps it so that any exception becomes a format failure.
 * mapStatus then turns the HTTP status and the facts gathered from the value into a message and a
 * session decision.
 */
#include "data/services/reply_decoder.h"

#include "data/model/authorization/authorization_response_model.h"
#include "data/services/log_preview.h"
#include "tk/json.h"
#include "tk/translations.h"

#include <QException>
#include <QHash>
#include <algorithm>
#include <variant>

namespace bj = boost::json;

namespace {

// The ASCII bound matters: isLetterOrNumber alone would accept letters such as "é", which may not
// appear in a header token.
bool isTokenChar(QChar c)
{
    static const QString specials = QStringLiteral("!#$%&'*+-.^_`|~");
    return (c.unicode() < 128 && c.isLetterOrNumber()) || specials.contains(c);
}

bool isToken(const QString &s)
{
    // An empty part is no token, so "text/" or "/json" fail as invalid media types.
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (!isTokenChar(c))
            return false;
    return true;
}

struct MediaType {
    QString type, subtype;
    std::optional<QString> charset;
};

// "type/subtype; name=value; ...", or a failure description.
std::variant<MediaType, QString> parseMediaType(const QString &header)
{
    const QString text = header.trimmed();
    const qsizetype semicolon = text.indexOf(QLatin1Char(';'));
    const QString essence = (semicolon < 0 ? text : text.left(semicolon)).trimmed();
    const qsizetype slash = essence.indexOf(QLatin1Char('/'));
    MediaType media;
    if (slash < 0 || !isToken(essence.left(slash).trimmed()) || !isToken(essence.mid(slash + 1).trimmed()))
        return QStringLiteral("Invalid media type \"%1\"").arg(header);
    media.type = essence.left(slash).trimmed().toLower();
    media.subtype = essence.mid(slash + 1).trimmed().toLower();
    // Parameters are scanned from just past the first semicolon. For example, "text/html;
    // charset=\"utf-8\"" gives type "text", subtype "html" and charset "utf-8".
    qsizetype i = semicolon < 0 ? text.size() : semicolon + 1;
    while (i < text.size()) {
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i >= text.size())
            break;
        // The name is everything up to the next '=', so a stray ';' inside it fails isToken rather
        // than being taken as a separator.
        const qsizetype eq = text.indexOf(QLatin1Char('='), i);
        if (eq < 0)
            return QStringLiteral("Invalid media type parameter in \"%1\"").arg(header);
        const QString name = text.mid(i, eq - i).trimmed();
        if (!isToken(name))
            return QStringLiteral("Invalid media type parameter in \"%1\"").arg(header);
        i = eq + 1;
        QString value;
        if (i < text.size() && text[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < text.size()) {
                // A backslash takes the next character literally. A backslash in last place is
                // kept as itself, and the string then fails as unterminated.
                if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
                    value += text[i + 1];
                    i += 2;
                } else if (text[i] == QLatin1Char('"')) {
                    closed = true;
                    ++i;
                    break;
                } else {
                    value += text[i++];
                }
            }
            if (!closed)
                return QStringLiteral("Unterminated quoted string in \"%1\"").arg(header);
        } else {
            while (i < text.size() && text[i] != QLatin1Char(';'))
                value += text[i++];
            value = value.trimmed();
            if (!isToken(value))
                return QStringLiteral("Invalid media type parameter in \"%1\"").arg(header);
        }
        // After a value only whitespace and then ';' may follow, so `charset="a" x` is rejected.
        while (i < text.size() && text[i].isSpace())
            ++i;
        if (i < text.size()) {
            if (text[i] != QLatin1Char(';'))
                return QStringLiteral("Invalid media type parameter in \"%1\"").arg(header);
            ++i;
        }
        // A repeated charset parameter overwrites the earlier one, so the last one wins.
        if (name.compare(QLatin1String("charset"), Qt::CaseInsensitive) == 0)
            media.charset = value;
    }
    return media;
}

enum class Charset { Utf8, Latin1, Ascii };

// The registered names and aliases of the three character sets a reply may name.
std::optional<Charset> charsetByName(const QString &name)
{
    static const QHash<QString, Charset> names{
        {QStringLiteral("utf-8"), Charset::Utf8},
        {QStringLiteral("csutf8"), Charset::Utf8},
        // Not a registered name, but servers write it for UTF-8.
        {QStringLiteral("utf8"), Charset::Utf8},
        {QStringLiteral("iso-8859-1"), Charset::Latin1},
        {QStringLiteral("iso_8859-1:1987"), Charset::Latin1},
        {QStringLiteral("iso-ir-100"), Charset::Latin1},
        {QStringLiteral("iso_8859-1"), Charset::Latin1},
        {QStringLiteral("latin1"), Charset::Latin1},
        {QStringLiteral("l1"), Charset::Latin1},
        {QStringLiteral("ibm819"), Charset::Latin1},
        {QStringLiteral("cp819"), Charset::Latin1},
        {QStringLiteral("csisolatin1"), Charset::Latin1},
        {QStringLiteral("us-ascii"), Charset::Ascii},
        {QStringLiteral("iso-ir-6"), Charset::Ascii},
        {QStringLiteral("ansi_x3.4-1968"), Charset::Ascii},
        {QStringLiteral("ansi_x3.4-1986"), Charset::Ascii},
        {QStringLiteral("iso_646.irv:1991"), Charset::Ascii},
        {QStringLiteral("iso646-us"), Charset::Ascii},
        {QStringLiteral("us"), Charset::Ascii},
        {QStringLiteral("ibm367"), Charset::Ascii},
        {QStringLiteral("cp367"), Charset::Ascii},
        {QStringLiteral("csascii"), Charset::Ascii},
        {QStringLiteral("ascii"), Charset::Ascii},
    };
    // The lookup trims the name and ignores case, so " UTF-8 " finds Utf8.
    const auto it = names.constFind(name.trimmed().toLower());
    if (it == names.constEnd())
        return std::nullopt;
    return it.value();
}

// Strict UTF-8: the offset of the first byte that does not belong, or -1.
qsizetype firstInvalidUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        unsigned min;
        unsigned cp;
        if ((c & 0xE0) == 0xC0) {
            len = 2, min = 0x80, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3, min = 0x800, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4, min = 0x10000, cp = c & 0x07;
        } else {
            // A continuation byte (10xxxxxx) or a byte of 0xF8 and above cannot open a sequence,
            // so its own offset is reported.
            return i;
        }
        // A sequence cut off by the end of the body is reported at its lead byte.
        if (i + len > n)
            return i;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return i + k;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // This rejects overlong forms (C0 80 decodes to 0, below the minimum 0x80), values past
        // U+10FFFF and UTF-16 surrogates.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return i;
        i += len;
    }
    return -1;
}

// The reply's character set by its content type, or the description of the format failure.
std::variant<Charset, QString> charsetOf(const QByteArray &contentType)
{
    // With no Content-Type the body is read as Latin-1, which accepts every byte.
    if (contentType.isEmpty())
        return Charset::Latin1;
    const auto parsed = parseMediaType(QString::fromLatin1(contentType));
    if (const auto *why = std::get_if<QString>(&parsed))
        return *why;
    const MediaType &media = std::get<MediaType>(parsed);
    if (media.charset)
        return charsetByName(*media.charset).value_or(Charset::Latin1);
    // JSON is UTF-8 by definition; reading it as Latin-1 would garble every non-ASCII text.
    if ((media.type == QLatin1String("application") && media.subtype == QLatin1String("json")) ||
        media.subtype.endsWith(QLatin1String("+json")))
        return Charset::Utf8;
    return Charset::Latin1;
}

qsizetype firstAbove127(const QByteArray &bytes)
{
    // The byte is cast to unsigned because plain char may be signed, and then every byte above 127
    // would compare as negative.
    const auto at = std::find_if(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) > 127; });
    return at == bytes.cend() ? -1 : qsizetype(at - bytes.cbegin());
}

// Why the bytes are not text in `charset`, or nothing when they are.
std::optional<QString> invalidIn(Charset charset, const QByteArray &body)
{
    // Latin-1 never fails, since each of the 256 byte values is a character. For ASCII a byte 0xE9
    // at offset 3 reads "Invalid value in input: 233 (at offset 3)".
    switch (charset) {
    case Charset::Utf8:
        if (const qsizetype bad = firstInvalidUtf8(body); bad >= 0)
            return QStringLiteral("Invalid UTF-8 byte (at offset %1)").arg(bad);
        return std::nullopt;
    case Charset::Ascii:
        if (const qsizetype bad = firstAbove127(body); bad >= 0)
            return QStringLiteral("Invalid value in input: %1 (at offset %2)")
                .arg(static_cast<unsigned char>(body[bad]))
                .arg(bad);
        return std::nullopt;
    case Charset::Latin1:
        return std::nullopt;
    }
    return std::nullopt;
}

// Latin-1 text written as UTF-8: every byte above 127 is the character of that number.
QByteArray latin1ToUtf8(const QByteArray &latin1)
{
    QByteArray out;
    // The extra eighth is a guess at how many bytes will grow; the array still grows by itself
    // past it.
    out.reserve(latin1.size() + latin1.size() / 8);
    for (const char c : latin1) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            out += c;
        } else {
            // Each byte above 127 becomes two bytes. For example 0xE9 gives 0xC0|3 = 0xC3 and
            // 0x80|0x29 = 0xA9.
            out += char(0xC0 | (u >> 6));
            out += char(0x80 | (u & 0x3F));
        }
    }
    return out;
}

ReplyFacts factsOf(const bj::value &v)
{
    ReplyFacts facts;
    // A value that is not an object leaves every fact at its default.
    if (!v.is_object())
        return facts;
    const bj::object &object = v.get_object();
    facts.isObject = true;
    if (const bj::value *success = object.if_contains("success"); success && success->is_bool())
        facts.success = success->get_bool();
    facts.message = tk::json::textOrNull(object.if_contains("message"));
    // The whole object is read as an authorization reply only to learn whether it fits. Only
    // ReadError is swallowed; any other exception reaches decodeReply.
    try {
        tk::json::readObject<AuthorizationResponseModel>(object);
        facts.readsAsAuthorization = true;
    } catch (const tk::json::ReadError &) {
    }
    return facts;
}

bool reportsInvalidToken(const QString &message)
{
    // The match ignores case and looks for substrings, so "Error: Unauthorized access" counts.
    const QString lower = message.toLower();
    return lower.contains(QLatin1String("unauthorized")) || lower.contains(QLatin1String("token is missing")) ||
           lower.contains(QLatin1String("token is invalid"));
}

DecodedReply decodeWhole(ReplyInput input)
{
    DecodedReply out;
    // hasBody reflects the raw bytes, before any check. It is set even when a format failure
    // returns early.
    out.hasBody = !input.body.isEmpty();
    const auto named = charsetOf(input.contentType);
    if (const auto *why = std::get_if<QString>(&named)) {
        out.formatFailure = *why;
        return out;
    }
    const Charset charset = std::get<Charset>(named);
    if (auto why = invalidIn(charset, input.body)) {
        out.formatFailure = std::move(why);
        return out;
    }

    // From here on the reply is read from its text's UTF-8, which is the bytes themselves unless
    // Latin-1 holds a byte above 127; it is turned into UTF-16 only for a caller who asks for the
    // text, and its preview reads only as far as it shows. Each stage lets go of what the next
    // does not need, so a large reply is never held in all its forms at once.
    QByteArray utf8 = charset == Charset::Latin1 && firstAbove127(input.body) >= 0 ? latin1ToUtf8(input.body)
                                                                                : std::move(input.body);
    // On the Latin-1 conversion path the body was copied rather than moved, so this assignment
    // releases the original bytes.
    input.body = QByteArray();
    if (!input.reader)
        out.text = QString::fromUtf8(utf8);
    // A byte-order mark that opens UTF-8 belongs to no value (the text above drops it too); one
    // anywhere else is a character of the value it stands in.
    std::string_view text(utf8.constData(), size_t(utf8.size()));
    // The mark is dropped only for UTF-8 bodies. In converted Latin-1 those same bytes are three
    // real characters.
    if (charset == Charset::Utf8 && text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    if (input.reader.fromText) {
        // The record is read as the text is parsed; what the status table reads comes from the
        // reply's value without the record's long list.
        bj::value outline;
        try {
            // The reader fills `outline` while it reads, and factsOf reads it below even when the
            // read throws partway.
            out.record = input.reader.fromText(text, outline);
        } catch (const tk::json::ReadError &e) {
            out.readError = QString::fromUtf8(e.what());
        }
        // The preview is told the text is valid JSON only when the record read. A failure here may
        // come from the record rather than the syntax, so it is left undecided.
        out.preview = logpreview::previewUtf8(text, kReplyPreviewLength,
                                              out.readError.isEmpty() ? std::optional<bool>(true) : std::nullopt);
        // `text` points into `utf8`, so the preview must be taken before this release, and nothing
        // after it may use `text`.
        utf8 = QByteArray();
        out.facts = factsOf(outline);
        return out;
    }
    if (input.reader.fromDocument) {
        std::optional<tk::json::Document> document;
        try {
            document = tk::json::parseDocument(text);
        } catch (const tk::json::ReadError &e) {
            out.readError = QString::fromUtf8(e.what());
        }
        out.preview = logpreview::previewUtf8(text, kReplyPreviewLength, document.has_value());
        utf8 = QByteArray();
        // A document that does not parse keeps the parse message as readError and gives no facts.
        if (!document)
            return out;
        out.facts = factsOf(document->value());
        // The facts are set before the reader runs, so a reader that throws still leaves the
        // status table its facts.
        try {
            out.record = input.reader.fromDocument(std::move(*document));
        } catch (const tk::json::ReadError &e) {
            out.readError = QString::fromUtf8(e.what());
        }
        return out;
    }
    std::optional<bj::value> value;
    QString parseError;
    try {
        value = tk::json::parse(text);
    } catch (const tk::json::ReadError &e) {
        parseError = QString::fromUtf8(e.what());
    }
    out.preview = logpreview::previewUtf8(text, kReplyPreviewLength, value.has_value());
    utf8 = QByteArray();
    if (value)
        out.facts = factsOf(*value);

    // With no reader, the parsed value is kept for the caller; a parse failure here is shown only
    // through the preview, not through readError.
    if (!input.reader) {
        if (value)
            out.json = std::make_shared<const bj::value>(std::move(*value));
        return out;
    }
    if (!value) {
        // With a reader, the parse message becomes the read error that readReply later rethrows.
        out.readError = parseError;
        return out;
    }
    try {
        out.record = input.reader.fromJson(std::move(*value));
    } catch (const tk::json::ReadError &e) {
        out.readError = QString::fromUtf8(e.what());
    }
    return out;
}

} // namespace

DecodedReply decodeReply(ReplyInput input)
{
    try {
        // Everything is caught, out-of-memory included, and the fresh result carries only
        // formatFailure, with hasBody false.
        return decodeWhole(std::move(input));
    } catch (...) {
        // Whatever the decoding held is gone by now, a huge reply's buffers included.
        DecodedReply out;
        out.formatFailure = QStringLiteral("The reply could not be decoded: ") + whatBroke(std::current_exception());
        return out;
    }
}

QString whatBroke(std::exception_ptr thrown)
{
    try {
        std::rethrow_exception(std::move(thrown));
    } catch (const QUnhandledException &e) {
        // A worker's future rethrows its exception wrapped in QUnhandledException, so the inner
        // one is unpacked by recursion.
        return e.exception() ? whatBroke(e.exception()) : QStringLiteral("unknown exception");
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

RecordReader documentReader()
{
    RecordReader reader;
    // Only fromDocument is set, so decodeWhole takes the document path and the record is the
    // parsed document itself.
    reader.fromDocument = [](tk::json::Document &&document) -> std::any {
        return std::make_shared<const tk::json::Document>(std::move(document));
    };
    return reader;
}

std::shared_ptr<const tk::json::Document> replyDocument(const ResponseModel &reply)
{
    // The pointer form of any_cast gives null on a type mismatch instead of throwing, so a record
    // of another kind falls through.
    if (const auto *document = std::any_cast<std::shared_ptr<const tk::json::Document>>(&reply.record))
        return *document;
    // A read error recorded at decoding is rethrown, rather than the text being parsed a second
    // time.
    if (!reply.readError.isEmpty())
        throw tk::json::ReadError(reply.readError.toStdString());
    return std::make_shared<const tk::json::Document>(tk::json::parseDocument(reply.responseJson));
}

MappedStatus mapStatus(int status, const ReplyFacts &facts, bool passHeader)
{
    MappedStatus m;
    m.statusCode = status;
    if (status == 200) {
        // A missing "success" is not false, so a 200 reply without it maps to "Success". One that
        // says false with "Token is invalid" and passHeader set becomes 401 and clears the
        // session.
        if (facts.success == false) {
            m.message = facts.message.value_or(QStringLiteral("Operation failed"));
            if (passHeader && reportsInvalidToken(m.message)) {
                m.statusCode = 401;
                m.clearSession = true;
            }
        } else {
            m.message = QStringLiteral("Success");
        }
    } else if (status == 401) {
        m.message = tk::tr("Unauthorized");
        // The server's text replaces the fallback only when the object reads as an authorization
        // reply and the message is not empty.
        if (facts.readsAsAuthorization && facts.message && !facts.message->isEmpty())
            m.message = *facts.message;
        m.clearSession = passHeader;
    } else if (status == 500) {
        // A 500 reply shows the fixed message whatever its body says.
        m.message = tk::tr("Server Error");
    } else {
        // Only a missing message takes the fallback; an empty one is shown as it is.
        m.message = facts.message.value_or(tk::tr("Something went wrong"));
    }
    return m;
}
