// The host's arithmetic and decisions, its text conversion, the user registry it reads, and
// its message loop when the messages cannot be read. No application object exists here.

#include "startup.h"
#include "utils.h"
#include "win32_window.h"

#include "os/os.h"

#include <QTemporaryDir>
#include <QTest>

#include <string>

// These standard types are held in QTest data columns, so they must be registered as metatypes for
// addColumn and QFETCH.
Q_DECLARE_METATYPE(std::u16string)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

// The key path passed to readUserDword; the registry files below name it, or a different key, in
// their section headers.
constexpr char personalizeKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

} // namespace

class TestHostUnits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The desktop's own colour scheme must not answer for a value the tests leave out.
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        // The bus address and the runtime folder are both cleared, so neither can point the
        // process to a session bus.
        qunsetenv("XDG_RUNTIME_DIR");
    }

    // Each row scales 10, 10, 1280, 720 by dpi / 96 and truncates fractions: at 120 dpi the factor
    // is 1.25, so 12.5 becomes 12 and the size becomes 1600 × 900.
    void scaledPlacement_data()
    {
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("expected");
        QTest::newRow("100 %") << 96u << QRect(10, 10, 1280, 720);
        QTest::newRow("125 %") << 120u << QRect(12, 12, 1600, 900);
        QTest::newRow("150 %") << 144u << QRect(15, 15, 1920, 1080);
        // 168 / 96 = 1.75, so 10 gives 17.5, truncated to 17, while 1280 and 720 give the whole
        // numbers 2240 and 1260.
        QTest::newRow("175 %, truncated") << 168u << QRect(17, 17, 2240, 1260);
        QTest::newRow("200 %") << 192u << QRect(20, 20, 2560, 1440);
    }

    void scaledPlacement()
    {
        QFETCH(unsigned, dpi);
        QFETCH(QRect, expected);
        const norvex::host::WindowPlacement placement = norvex::host::scaledPlacement(10, 10, 1280, 720, dpi);
        QCOMPARE(QRect(placement.x, placement.y, placement.width, placement.height), expected);
    }

    // Only a value of exactly 0 means dark; every other number means light, and an unreadable
    // value yields an empty optional, which leaves the title bar unchanged.
    void darkTitleBar_data()
    {
        QTest::addColumn<std::optional<std::uint32_t>>("appsUseLightTheme");
        QTest::addColumn<std::optional<bool>>("dark");
        QTest::newRow("0: dark") << std::optional<std::uint32_t>(0) << std::optional<bool>(true);
        QTest::newRow("1: light") << std::optional<std::uint32_t>(1) << std::optional<bool>(false);
        QTest::newRow("other value: light") << std::optional<std::uint32_t>(2) << std::optional<bool>(false);
        QTest::newRow("unreadable: unchanged") << std::optional<std::uint32_t>() << std::optional<bool>();
    }

    void darkTitleBar()
    {
        QFETCH(std::optional<std::uint32_t>, appsUseLightTheme);
        QFETCH(std::optional<bool>, dark);
        QCOMPARE(norvex::host::darkTitleBarFor(appsUseLightTheme), dark);
    }

    void toUtf8_data()
    {
        QTest::addColumn<std::u16string>("text");
        QTest::addColumn<std::string>("expected");
        QTest::newRow("empty") << std::u16string() << std::string();
        QTest::newRow("plain") << std::u16string(u"first") << std::string("first");
        QTest::newRow("with a blank") << std::u16string(u"second argument") << std::string("second argument");
        QTest::newRow("accents") << std::u16string(u"Gr\u00FC\u00DFe") << std::string("Gr\xC3\xBC\xC3\x9F" "e");
        QTest::newRow("Arabic") << std::u16string(u"\u0645\u0631\u062D\u0628\u0627")
                                << std::string("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7");
        QTest::newRow("surrogate pair") << std::u16string(u"\U0001F600") << std::string("\xF0\x9F\x98\x80");
        // Any ill-formed UTF-16, whether a lone high or low surrogate or a pair in reversed order,
        // yields an empty string rather than partial text, so "a", 0xD800, "b" does not give "ab".
        QTest::newRow("unpaired high surrogate") << std::u16string{u'a', char16_t(0xD800), u'b'} << std::string();
        QTest::newRow("unpaired low surrogate") << std::u16string{char16_t(0xDC00)} << std::string();
        QTest::newRow("high surrogate at the end") << std::u16string{u'a', u'b', char16_t(0xD83D)} << std::string();
        QTest::newRow("pair in the wrong order") << std::u16string{char16_t(0xDE00), char16_t(0xD83D)} << std::string();
    }

    void toUtf8()
    {
        QFETCH(std::u16string, text);
        QFETCH(std::string, expected);
        // c_str() passes a zero-terminated pointer, and the empty row passes only the terminator.
        QCOMPARE(norvex::host::toUtf8(text.c_str()), expected);
    }

    void toUtf8OfNothing() { QCOMPARE(norvex::host::toUtf8(nullptr), std::string()); }

    void wideToUtf8CountsLikeTheSystem()
    {
        const char16_t text[] = u"ab\u00E9";
        // With length -1 the count runs to the terminating zero and includes it: one byte each for
        // a and b, two for é, and one for the zero make 5. Length 3 gives 4. A 3-byte buffer
        // cannot take 4 bytes and gives 0, as does empty input.
        QCOMPARE(norvex::os::wideToUtf8(text, -1, nullptr, 0), 5); // with the terminating zero
        QCOMPARE(norvex::os::wideToUtf8(text, 3, nullptr, 0), 4);
        char small[3];
        QCOMPARE(norvex::os::wideToUtf8(text, 3, small, int(sizeof small)), 0); // too small
        QCOMPARE(norvex::os::wideToUtf8(text, 0, nullptr, 0), 0);
    }

    void userRegistry_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::optional<std::uint32_t>>("value");
        const QByteArray header = "Windows Registry Editor Version 5.00\r\n\r\n"
                                  "[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize]\r\n";
        QTest::newRow("dword 0") << header + "\"AppsUseLightTheme\"=dword:00000000\r\n" << std::optional<std::uint32_t>(0);
        QTest::newRow("dword 1") << header + "\"AppsUseLightTheme\"=dword:00000001\r\n" << std::optional<std::uint32_t>(1);
        // Key and value names match whatever their case, and the dword digits are read as
        // hexadecimal, so 0000000a gives 10.
        QTest::newRow("names in any case")
            << QByteArray("[hkey_current_user\\software\\microsoft\\windows\\currentversion\\themes\\personalize]\n"
                          "\"appsuselighttheme\"=DWORD:0000000a\n")
            << std::optional<std::uint32_t>(10);
        QTest::newRow("last assignment holds")
            << header + "\"AppsUseLightTheme\"=dword:00000001\n\"AppsUseLightTheme\"=dword:00000000\n"
            << std::optional<std::uint32_t>(0);
        QTest::newRow("a text is not a dword") << header + "\"AppsUseLightTheme\"=\"0\"\n" << std::optional<std::uint32_t>();
        QTest::newRow("binary is not a dword") << header + "\"AppsUseLightTheme\"=hex:00,00,00,00\n"
                                               << std::optional<std::uint32_t>();
        // Nine digits are refused, so no value is read.
        QTest::newRow("too many digits") << header + "\"AppsUseLightTheme\"=dword:000000000\n"
                                         << std::optional<std::uint32_t>();
        QTest::newRow("deleted value") << header + "\"AppsUseLightTheme\"=-\n" << std::optional<std::uint32_t>();
        QTest::newRow("missing value") << header + "\"ColorPrevalence\"=dword:00000000\n" << std::optional<std::uint32_t>();
        QTest::newRow("another key")
            << QByteArray("[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes]\n"
                          "\"AppsUseLightTheme\"=dword:00000000\n")
            << std::optional<std::uint32_t>();
        QTest::newRow("another hive")
            << QByteArray("[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize]\n"
                          "\"AppsUseLightTheme\"=dword:00000000\n")
            << std::optional<std::uint32_t>();
        // What the system's registry editor writes: UTF-16 with a byte-order mark.
        const QString utf16Text = QString::fromLatin1(header + "\"AppsUseLightTheme\"=dword:00000000\r\n");
        QByteArray utf16("\xFF\xFE", 2);
        // After the FF FE mark, each character's 16-bit code unit is copied as raw bytes, two per
        // character.
        utf16.append(reinterpret_cast<const char *>(utf16Text.utf16()), utf16Text.size() * 2);
        QTest::newRow("UTF-16 export") << utf16 << std::optional<std::uint32_t>(0);
        QTest::newRow("no file") << QByteArray() << std::optional<std::uint32_t>();
    }

    void userRegistry()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::optional<std::uint32_t>, value);
        // The temporary folder and its file are removed when the slot returns, so each row starts
        // without a registry file.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("user.reg"));
        // The "no file" row writes nothing, so the path names a file that does not exist.
        if (!file.isEmpty()) {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(file);
        }
        // Set on every row before the read, so each row's lookup uses that row's file and not an
        // earlier one.
        qputenv("NORVEX_USER_REGISTRY", path.toLocal8Bit());
        QCOMPARE(norvex::os::readUserDword(personalizeKey, "AppsUseLightTheme"), value);
    }

    // Without an application object this thread has no message queue: the loop ends with the
    // failure exit code instead of asking again and again.
    void messageLoopEndsWhenMessagesCannotBeRead() { QCOMPARE(norvex::host::runMessageLoop(), 1); }
};

// Generates a main that runs the slots without constructing an application object, which the
// message-loop slot depends on.
QTEST_APPLESS_MAIN(TestHostUnits)
#include "tst_host_units.moc"
