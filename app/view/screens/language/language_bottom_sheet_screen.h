#pragma once
// The language sheet of the settings menu: the languages offered, one card each. A tap loads
// that language's translation file, makes it the only table, switches and stores the locale
// (always with the country "US") and closes the sheet; a file that cannot be read changes
// nothing and leaves the sheet open.

#include "data/model/language/language_model.h"

#include "view/components/tap_button.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class LocalizationController;
class QLabel;
class QVBoxLayout;

// One language's card: its name through the translation lookup.
class LanguageCard : public TapButton {
    Q_OBJECT
public:
    explicit LanguageCard(const LanguageModel &language, QWidget *parent = nullptr);
    const LanguageModel &language() const { return m_language; }
    void retranslate();
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    LanguageModel m_language;
};

// The scrolling list of the language cards.
class LanguageBody : public QWidget {
    Q_OBJECT
public:
    explicit LanguageBody(const QList<LanguageModel> &languages, QWidget *parent = nullptr);
    QList<LanguageModel> languages;
    QList<LanguageCard *> cards() const { return m_cards; }
    void retranslate();

signals:
    void chosen(const LanguageModel &language);

private:
    QList<LanguageCard *> m_cards;
};

class LanguageBottomSheetScreen : public QWidget {
    Q_OBJECT
public:
    explicit LanguageBottomSheetScreen(QWidget *parent = nullptr);

    LanguageBody *body() const { return m_body; }
    // Steps 2 to 6 of a choice; false (and nothing changed) when the file cannot be used.
    bool choose(const QString &languageCode);

    QSize sizeHint() const override { return {480, 300}; }
    QSize minimumSizeHint() const override { return {200, 300}; }

private:
    void refresh();

    QPointer<LocalizationController> m_controller;
    QLabel *m_title;
    LanguageBody *m_body;
};
