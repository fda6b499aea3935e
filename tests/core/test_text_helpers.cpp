// The date and text helpers the cards and snack bars rely on.

#include "core/helper/converter.h"
#include "core/helper/date_converter.h"
#include "tk/translations.h"
#include "view/components/snackbar/custom_snackbar.h"

#include <QTest>

// Stateless helpers, except the two tests that set the default locale or the translation table,
// which restore them before returning.
class TextHelpersTest : public QObject {
    Q_OBJECT
private slots:
    void formatValidityDate_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // Only "yyyy-MM-dd HH:mm:ss" is read, and it becomes a two-digit day, an English short
        // month and the year.
        QTest::newRow("afternoon") << "2024-05-01 14:30:00" << "01 May 2024";
        QTest::newRow("midnight, year end") << "2023-12-31 00:00:00" << "31 Dec 2023";
        QTest::newRow("leap day") << "2024-02-29 09:05:59" << "29 Feb 2024";
        // Any other input gives an empty string, never a partial date. This includes a valid date
        // in another layout and impossible days or hours.
        QTest::newRow("empty") << "" << "";
        QTest::newRow("date only") << "2024-05-01" << "";
        QTest::newRow("no such day") << "2024-02-30 10:00:00" << "";
        QTest::newRow("hour 25") << "2024-05-01 25:00:00" << "";
        QTest::newRow("T between date and time") << "2024-05-01T14:30:00" << "";
        QTest::newRow("trailing zone") << "2024-05-01 14:30:00Z" << "";
        QTest::newRow("day first") << "01-05-2024 14:30:00" << "";
        QTest::newRow("words") << "yesterday" << "";
    }

    void formatValidityDate()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(DateConverter::formatValidityDate(input), expected);
    }

    void monthNamesStayEnglishInEveryLanguage()
    {
        // The default locale is set to French, then set back to C so later tests format under C.
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QCOMPARE(DateConverter::formatValidityDate(QStringLiteral("2024-08-03 08:00:00")), QStringLiteral("03 Aug 2024"));
        QLocale::setDefault(QLocale::c());
    }

    void snackBarText_data()
    {
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << QStringList() << "Something went wrong";
        // The square brackets and quotes of a JSON list are stripped, leaving the text inside.
        QTest::newRow("JSON list of one quoted text") << QStringList{"[\"The email has already been taken.\"]"}
                                                      << "The email has already been taken.";
        QTest::newRow("two messages, two lines") << QStringList{"Saved", "Sent to the client"} << "Saved\nSent to the client";
        // An empty first item adds no line, but an empty last item leaves a trailing line break,
        // so the two positions behave differently.
        QTest::newRow("an empty first item adds no line") << QStringList{"", "Only this"} << "Only this";
        QTest::newRow("an empty last item ends in a line break") << QStringList{"First", ""} << "First\n";
        QTest::newRow("quotes inside a text") << QStringList{"Tap \"Save\""} << "Tap Save";
        // A message of nothing but blanks says nothing: the usual text shows instead.
        QTest::newRow("one empty message") << QStringList{""} << "Something went wrong";
        // Tabs and spaces alone count as empty, so the fallback text shows.
        QTest::newRow("only blanks") << QStringList{" \t ", "  "} << "Something went wrong";
        QTest::newRow("a JSON list of one empty text") << QStringList{"[\"\"]"} << "Something went wrong";
    }

    void snackBarText()
    {
        QFETCH(QStringList, messages);
        QFETCH(QString, expected);
        QCOMPARE(CustomSnackBar::textOf(messages), expected);
    }

    void theFallbackIsTranslatedTheMessagesAreNot()
    {
        auto &t = tk::Translations::instance();
        // Translations is process-wide, so the table is cleared and English set again at the end.
        t.clear();
        t.addTable(QStringLiteral("fr_US"), {{QStringLiteral("Something went wrong"), QStringLiteral("Une erreur est survenue")},
                                             {QStringLiteral("Saved"), QStringLiteral("Enregistré")}});
        // setLanguage("fr") picks up the table stored under "fr_US". Only the fallback text is
        // looked up there, and "Saved" stays as given despite having an entry.
        t.setLanguage(QStringLiteral("fr"));
        QCOMPARE(CustomSnackBar::textOf({}), QStringLiteral("Une erreur est survenue"));
        QCOMPARE(CustomSnackBar::textOf({QStringLiteral("Saved")}), QStringLiteral("Saved"));
        t.clear();
        t.setLanguage(QStringLiteral("en"));
    }

    void converterRemovesQuotesAndBrackets()
    {
        // Quotes and square brackets go, while parentheses and braces stay. A null input comes
        // back as a null string.
        QCOMPARE(Converter::removeQuotationAndSpecialCharacterFromString(QStringLiteral("[\"a\",\"b\"] (c) {d}")),
                 QStringLiteral("a,b (c) {d}"));
        QCOMPARE(Converter::removeQuotationAndSpecialCharacterFromString(QString()), QString());
    }
};

QTEST_MAIN(TextHelpersTest)
#include "test_text_helpers.moc"
