#pragma once
// A caption over a value (the profile's e-mail, phone and address): both translated, cut with
// an ellipsis, aligned at the start.

#include <QWidget>

namespace tk {
class ElidedLabel;
}

class CardColumn : public QWidget {
    Q_OBJECT
public:
    CardColumn(const QString &header, const QString &body, QWidget *parent = nullptr);

    QString header() const { return m_header; }
    QString body() const { return m_body; }
    void setHeader(const QString &header);
    void setBody(const QString &body);

private:
    void refresh();

    QString m_header;
    QString m_body;
    tk::ElidedLabel *m_headerLabel;
    tk::ElidedLabel *m_bodyLabel;
};
