#pragma once
// A translated text, 13 px in the colour given, at most three lines, cut with an ellipsis.

#include "tk/widgets/elided_label.h"

class DefaultText : public tk::ElidedLabel {
    Q_OBJECT
public:
    DefaultText(const QString &text, const QColor &textColor, QWidget *parent = nullptr);
    QString sourceText() const { return m_source; }
    void setSourceText(const QString &text);

private:
    QString m_source;
};
