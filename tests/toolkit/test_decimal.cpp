/*
 * Tests tk::Decimal with data-driven QTest rows. Parsing is checked against a table of accepted
 * and refused texts, and each accepted value must read back from its own toString(). Further tests
 * cover sums and differences that must be exact, products shifted right by two places, and
 * rounding half away from zero. Each _data method fills the rows that the slot of the same name
 * fetches.
 */
#include "tk/decimal.h"

#include <QTest>

class DecimalTest : public QObject {
    Q_OBJECT
private slots:
    // An empty value column marks a text that parse() must refuse; any other value is the exact
    // text toString() must write.
    void parsing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("value"); // "" when the text is not a number
        QTest::newRow("whole") << "1500" << "1500";
        QTest::newRow("fraction") << "10.50" << "10.5";
        QTest::newRow("sign") << "-2.5" << "-2.5";
        QTest::newRow("plus") << "+7" << "7";
        QTest::newRow("exponent") << "1.5e3" << "1500";
        QTest::newRow("negative exponent") << "25e-2" << "0.25";
        QTest::newRow("leading point") << ".5" << "0.5";
        QTest::newRow("trailing point") << "5." << "5";
        QTest::newRow("zeros") << "000.000" << "0";
        // Grouping separators, currency marks and leading blanks are refused, not skipped.
        QTest::newRow("thousands separator") << "1,500.00" << "";
        QTest::newRow("currency") << "Rs.100" << "";
        QTest::newRow("blank") << " 12" << "";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("nan") << "NaN" << "";
        // A value too large for a double is refused, while 1e-500 and 1e-400 read as zero.
        QTest::newRow("beyond a double") << "1e400" << "";
        QTest::newRow("below a double") << "1e-500" << "0";
        QTest::newRow("bare exponent") << "1e" << "";
        QTest::newRow("too small for a double") << "1e-400" << "0";
        // A value is taken only when its own text is one the reader takes: 64 digits at most.
        QTest::newRow("smallest step of a double") << "5e-324" << "";
        QTest::newRow("largest double") << "1.7976931348623157e308" << "";
        QTest::newRow("an exponent that writes 133 digits") << "110e130" << "";
        // The limit counts the digits the value writes out: 1e63 writes a 1 and 63 zeros, 64
        // digits in all, while 1e64 writes 65.
        QTest::newRow("an exponent that writes 64 digits") << "1e63" << "1" + QString(63, QLatin1Char('0'));
        QTest::newRow("an exponent that writes 65 digits") << "1e64" << "";
        QTest::newRow("digits and exponent that write 64") << "123.45e61" << "12345" + QString(59, QLatin1Char('0'));
        // Small values count their zeros too: 1e-63 writes "0.", 62 zeros and a 1, which is 64
        // digits with the leading 0; 1e-64 writes 65.
        QTest::newRow("a small exponent that writes 64 digits") << "1e-63" << "0." + QString(62, QLatin1Char('0')) + "1";
        QTest::newRow("a small exponent that writes 65 digits") << "1e-64" << "";
        QTest::newRow("a fraction's digits moved left") << "1.25e-61" << "0." + QString(60, QLatin1Char('0')) + "125";
        QTest::newRow("negative, 63 digits") << "-9.9e62" << "-99" + QString(61, QLatin1Char('0'));
        QTest::newRow("zeros with any exponent") << "0e999999" << "0";
        QTest::newRow("just beyond a double") << "1.8e308" << "";
        // 32 nines on each side of the point make 64 digits, kept exactly.
        QTest::newRow("64 digits") << QString(32, QLatin1Char('9')) + "." + QString(32, QLatin1Char('9'))
                                   << QString(32, QLatin1Char('9')) + "." + QString(32, QLatin1Char('9'));
        QTest::newRow("65 digits") << "1" + QString(64, QLatin1Char('0')) << "";
        // Trailing zeros count as written, so a 1 followed by 60,000 of them is refused, while
        // 1500.000000, with 10 digits, is taken and trimmed.
        QTest::newRow("trailing zeros beyond any amount") << "1." + QString(60000, QLatin1Char('0')) << "";
        QTest::newRow("trailing zeros of an amount") << "1500.000000" << "1500";
    }
    void parsing()
    {
        QFETCH(QString, text);
        QFETCH(QString, value);
        const auto d = tk::Decimal::parse(text);
        // QVERIFY on the optional checks whether parse() gave a value at all.
        if (value.isEmpty()) {
            QVERIFY(!d);
            return;
        }
        QVERIFY(d);
        QCOMPARE(d->toString(), value);
        // What was read writes a text that reads back as it.
        QCOMPARE(tk::Decimal::parse(d->toString()), d);
    }

    // 0.1 + 0.2 comes out as exactly 0.3, which binary doubles do not give. A product shifted
    // right by two places divides by 100: 1234 * 16 is 19744, which shifts to 197.44.
    void sumsAreExact()
    {
        using tk::Decimal;
        QCOMPARE((*Decimal::parse(u"10.50") + *Decimal::parse(u"10.50")).toString(), QStringLiteral("21"));
        QCOMPARE((*Decimal::parse(u"99.49") + *Decimal::parse(u"0.49")).toString(), QStringLiteral("99.98"));
        QCOMPARE((*Decimal::parse(u"0.1") + *Decimal::parse(u"0.2")).toString(), QStringLiteral("0.3"));
        QCOMPARE((Decimal(1500) - Decimal(400)).toString(), QStringLiteral("1100"));
        QCOMPARE((Decimal(1500) * Decimal(16)).shiftedRight(2).toStringWithPoint(), QStringLiteral("240.0"));
        QCOMPARE((Decimal(1234) * Decimal(16)).shiftedRight(2).toStringWithPoint(), QStringLiteral("197.44"));
        QCOMPARE((Decimal(5) - Decimal(7)).toString(), QStringLiteral("-2"));
    }

    void roundingGoesHalfAwayFromZero_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("whole");
        QTest::newRow("2.5") << "2.5" << qint64(3);
        QTest::newRow("-2.5") << "-2.5" << qint64(-3);
        QTest::newRow("1500.50") << "1500.50" << qint64(1501);
        QTest::newRow("1500.49") << "1500.49" << qint64(1500);
        // Less than a half goes to zero from either side, so -0.4 rounds to 0.
        QTest::newRow("-0.4") << "-0.4" << qint64(0);
    }
    void roundingGoesHalfAwayFromZero()
    {
        QFETCH(QString, text);
        QFETCH(qint64, whole);
        // toInt64() gives an optional, so the expected whole is wrapped to compare.
        QCOMPARE(tk::Decimal::parse(text)->rounded().toInt64(), std::optional<qint64>(whole));
    }
};

QTEST_MAIN(DecimalTest)
#include "test_decimal.moc"
