// The translation files against the code: every text the application's sources hand to the
// translation lookup as written (the literal argument of tk::tr or tk::trKey, or the literal a
// component is given to look up itself, see kLookedUpBy below) is a key of every translation
// file under assets/lang/, so that no text of a screen stays English in another language.
// English is the language of the keys themselves: its file may leave them out.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Token {
    enum Kind { Word, Punct, Text } kind;
    QString text; // a word, a punctuation mark, or a string literal's decoded text
    int line = 0;
};

// The tokens of a C++ source: words, punctuation ("::" as one) and string literals with their
// escapes decoded; comments, character literals and preprocessor lines are left out.
QList<Token> tokenize(const QByteArray &source)
{
    QList<Token> tokens;
    int line = 1;
    const qsizetype n = source.size();
    bool lineStart = true;
    for (qsizetype i = 0; i < n;) {
        const char c = source[i];
        if (c == '\n') {
            ++line;
            ++i;
            lineStart = true;
            continue;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (lineStart && c == '#') { // a directive, with its continuation lines
            while (i < n && source[i] != '\n') {
                if (source[i] == '\\' && i + 1 < n && source[i + 1] == '\n') {
                    ++line;
                    ++i;
                }
                ++i;
            }
            continue;
        }
        lineStart = false;
        if (c == '/' && i + 1 < n && source[i + 1] == '/') {
            while (i < n && source[i] != '\n')
                ++i;
            continue;
        }
        if (c == '/' && i + 1 < n && source[i + 1] == '*') {
            i += 2;
            while (i + 1 < n && !(source[i] == '*' && source[i + 1] == '/')) {
                if (source[i] == '\n')
                    ++line;
                ++i;
            }
            i += 2;
            continue;
        }
        if (c == 'R' && i + 1 < n && source[i + 1] == '"') { // a raw literal: R"delim( ... )delim"
            const qsizetype open = source.indexOf('(', i + 2);
            const QByteArray close = ')' + source.mid(i + 2, open - i - 2) + '"';
            const qsizetype end = source.indexOf(close, open + 1);
            const QByteArray body = source.mid(open + 1, end - open - 1);
            tokens.append({Token::Text, QString::fromUtf8(body), line});
            line += int(body.count('\n'));
            i = end + close.size();
            continue;
        }
        if (c == '"' || c == '\'') {
            QByteArray text;
            ++i;
            while (i < n && source[i] != c) {
                if (source[i] == '\\' && i + 1 < n) {
                    const char e = source[++i];
                    text += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == '0' ? '\0' : e;
                } else {
                    text += source[i];
                }
                ++i;
            }
            ++i;
            if (c == '"')
                tokens.append({Token::Text, QString::fromUtf8(text), line});
            continue;
        }
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            qsizetype j = i;
            while (j < n && (std::isalnum(static_cast<unsigned char>(source[j])) || source[j] == '_'))
                ++j;
            const QByteArray word = source.mid(i, j - i);
            i = j;
            // A prefix of the literal that follows (u8"", u"", L"") is part of it.
            if (i < n && source[i] == '"' && (word == "u8" || word == "u" || word == "U" || word == "L"))
                continue;
            tokens.append({Token::Word, QString::fromLatin1(word), line});
            continue;
        }
        if (c == ':' && i + 1 < n && source[i + 1] == ':') {
            tokens.append({Token::Punct, QStringLiteral("::"), line});
            i += 2;
            continue;
        }
        tokens.append({Token::Punct, QString(QLatin1Char(c)), line});
        ++i;
    }
    return tokens;
}

// The text of a literal argument starting at `at` ("a" "b", QStringLiteral("a"),
// QLatin1String("a") or QString::fromUtf8("a")) when the argument is nothing else; `at` moves
// past it.
std::optional<QString> literalAt(const QList<Token> &t, qsizetype &at)
{
    qsizetype i = at;
    bool wrapped = false;
    if (i < t.size() && t[i].kind == Token::Word &&
        (t[i].text == QLatin1String("QStringLiteral") || t[i].text == QLatin1String("QLatin1String"))) {
        wrapped = true;
        i += 1;
    } else if (i + 2 < t.size() && t[i].text == QLatin1String("QString") && t[i + 1].text == QLatin1String("::") &&
               t[i + 2].text == QLatin1String("fromUtf8")) {
        wrapped = true;
        i += 3;
    }
    if (wrapped) {
        if (i >= t.size() || t[i].text != QLatin1String("("))
            return std::nullopt;
        ++i;
    }
    QString text;
    bool any = false;
    while (i < t.size() && t[i].kind == Token::Text) {
        text += t[i].text;
        any = true;
        ++i;
    }
    if (!any)
        return std::nullopt;
    if (wrapped) {
        if (i >= t.size() || t[i].text != QLatin1String(")"))
            return std::nullopt;
        ++i;
    }
    at = i;
    return text;
}

// The argument `index` of the call whose "(" is at `open`, when it is a literal alone.
std::optional<QString> literalArgument(const QList<Token> &t, qsizetype open, int index)
{
    int depth = 0;
    int argument = 0;
    for (qsizetype i = open + 1; i < t.size(); ++i) {
        const QString &s = t[i].text;
        if (t[i].kind == Token::Punct && (s == QLatin1String("(") || s == QLatin1String("{") || s == QLatin1String("["))) {
            ++depth;
        } else if (t[i].kind == Token::Punct && (s == QLatin1String(")") || s == QLatin1String("}") || s == QLatin1String("]"))) {
            if (depth-- == 0)
                return std::nullopt;
        } else if (depth == 0 && t[i].kind == Token::Punct && s == QLatin1String(",")) {
            ++argument;
        } else if (depth == 0 && argument == index && (i == open + 1 || t[i - 1].text == QLatin1String(","))) {
            qsizetype at = i;
            const std::optional<QString> text = literalAt(t, at);
            if (text && at < t.size() && (t[at].text == QLatin1String(",") || t[at].text == QLatin1String(")")))
                return text;
            return std::nullopt;
        }
        if (argument > index)
            return std::nullopt;
    }
    return std::nullopt;
}

// Components that look up the text they are given, each time they show it: the name they are
// called or built by, and which argument is that text. A field of a component's options that
// it looks up is named by its member name (kLookedUpFields).
const struct {
    const char *callee;
    int argument;
} kLookedUpBy[] = {
    {"CustomAppBar", 0},     {"NoDataWidget", 0},    {"setMessage", 0},       {"RoundedButton", 0},
    {"SubmitButton", 0},     {"BottomSheetHeaderRow", 0}, {"BottomSheetHeaderText", 0}, {"DefaultText", 0},
    {"CardColumn", 0},       {"CardColumn", 1},      {"textField", 1},        {"OverviewCard", 0},
    {"OperationsScreen", 1}, {"AccountTypeTile", 0}, {"MenuItems", 1},
};
// The option fields a component looks up itself (the text field's label and hint, the title of
// a list or details screen's set-up).
const char *const kLookedUpFields[] = {"labelText", "hintText", "title"};

// Texts shown as written although they pass a component that looks its texts up: the sign-in
// page's example address and the texts of its server dialog. No file may translate them.
const char *const kShownAsWritten[] = {"name@company.com", "Workspace URL", "Tenant Slug (Optional)",
                                       "Leave blank for auto-detect"};

struct Use {
    QString file;
    int line;
};

// Every text the sources under `root` hand to the lookup, with where.
QMap<QString, QList<Use>> lookedUpTexts(const QString &root)
{
    QMap<QString, QList<Use>> texts;
    QDirIterator files(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<Token> t = tokenize(file.readAll());
        const QString name = QDir(root).relativeFilePath(path);
        const auto add = [&](const std::optional<QString> &text, int line) {
            if (text && !text->trimmed().isEmpty())
                texts[*text].append({name, line});
        };
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (t[i].kind != Token::Word)
                continue;
            if ((t[i].text == QLatin1String("tr") || t[i].text == QLatin1String("trKey")) && i >= 2 &&
                t[i - 1].text == QLatin1String("::") && t[i - 2].text == QLatin1String("tk") &&
                t[i + 1].text == QLatin1String("(")) {
                add(literalArgument(t, i + 1, 0), t[i].line);
                continue;
            }
            for (const auto &sink : kLookedUpBy)
                if (t[i].text == QLatin1String(sink.callee) && t[i + 1].text == QLatin1String("("))
                    add(literalArgument(t, i + 1, sink.argument), t[i].line);
            for (const char *field : kLookedUpFields)
                if (t[i].text == QLatin1String(field) && i >= 1 && t[i - 1].text == QLatin1String(".") &&
                    t[i + 1].text == QLatin1String("=")) {
                    qsizetype at = i + 2;
                    const std::optional<QString> text = literalAt(t, at);
                    if (text && at < t.size() && (t[at].text == QLatin1String(",") || t[at].text == QLatin1String(";") ||
                                                  t[at].text == QLatin1String("}")))
                        add(text, t[i].line);
                }
        }
    }
    return texts;
}

} // namespace

class TranslationFilesTest : public QObject {
    Q_OBJECT
private slots:
    // The scanner finds what the sources say, and only that.
    void theScannerReadsTheArgument_data()
    {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("a plain literal") << QByteArray(R"(x = tk::tr("Save");)") << QStringList{"Save"};
        QTest::newRow("a wrapped literal") << QByteArray(R"(tk::tr(QStringLiteral("Save")) + y)") << QStringList{"Save"};
        QTest::newRow("a key looked up later") << QByteArray(R"(return tk::trKey("Overview");)") << QStringList{"Overview"};
        QTest::newRow("joined literals, an escape")
            << QByteArray("tk::tr(\"Tap \\\"Create\" \" PO\\\"\")") << QStringList{"Tap \"Create PO\""};
        QTest::newRow("a literal and more is no key") << QByteArray(R"(tk::tr("a" + b))") << QStringList{};
        QTest::newRow("a variable is no key") << QByteArray(R"(tk::tr(label))") << QStringList{};
        QTest::newRow("in a comment") << QByteArray("// tk::tr(\"Old\")\n/* tk::tr(\"Older\") */") << QStringList{};
        QTest::newRow("a component's own lookup")
            << QByteArray(R"(new NoDataWidget(QStringLiteral("No tasks found.")); ops::textField(n, "City", o);)")
            << QStringList{"City", "No tasks found."};
        QTest::newRow("an option field") << QByteArray(R"(CustomTextField({.labelText = "Task Title *", .x = 1});)")
                                         << QStringList{"Task Title *"};
        QTest::newRow("another argument") << QByteArray(R"(ops::textField(QStringLiteral("cityField"), label);)")
                                          << QStringList{};
    }
    void theScannerReadsTheArgument()
    {
        QFETCH(QByteArray, source);
        QFETCH(QStringList, texts);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("probe.cpp")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(source);
        file.close();
        QCOMPARE(lookedUpTexts(dir.path()).keys(), texts);
    }

    void everyFileHoldsEveryText()
    {
        const QDir source(QStringLiteral(NORVEX_SOURCE_DIR));
        const QMap<QString, QList<Use>> texts = lookedUpTexts(source.filePath(QStringLiteral("app")));
        QVERIFY2(texts.contains(QStringLiteral("Business Expenses")), "the scan misses a known text: has the source moved?");
        const QDir lang(source.filePath(QStringLiteral("assets/lang")));
        const QStringList files = lang.entryList({QStringLiteral("*.json")}, QDir::Files);
        QCOMPARE(files, (QStringList{"ar.json", "en.json", "es.json", "fr.json"}));
        QStringList missing;
        for (const QString &name : files) {
            QFile file(lang.filePath(name));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
            QVERIFY2(error.error == QJsonParseError::NoError && document.isObject(),
                     qPrintable(name + QStringLiteral(": ") + error.errorString()));
            if (name == QLatin1String("en.json"))
                continue;
            const QJsonObject table = document.object();
            QSet<QString> asWritten;
            for (const char *text : kShownAsWritten) {
                asWritten << QString::fromUtf8(text);
                if (table.contains(QString::fromUtf8(text)))
                    missing << QStringLiteral("%1 translates \"%2\", which is shown as written").arg(name, text);
            }
            for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
                if (!asWritten.contains(it.key()) && !table.contains(it.key()))
                    missing << QStringLiteral("%1 lacks \"%2\" (%3:%4)")
                                   .arg(name, it.key(), it.value().first().file)
                                   .arg(it.value().first().line);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("\n") + missing.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TranslationFilesTest)
#include "test_translation_files.moc"
