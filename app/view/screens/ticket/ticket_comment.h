#pragma once
// One message of a ticket's conversation: its text, the pictures attached to it and a footer
// with the author and the date, on a CustomCard.

#include "data/model/ticket/ticket_details_model.h"
#include "view/components/custom_card.h"

#include <QPointer>

namespace tk {
class NetworkImage;
class Picture;
} // namespace tk

// An attached picture from the server's attachment folder, 200 high (as wide as its shape
// asks, at most the width it is given), aligned at the start. While it loads, and when it
// cannot be loaded, the small grey no-data picture (30 high) stands in its place.
class TicketAttachment : public QWidget {
    Q_OBJECT
public:
    explicit TicketAttachment(const QString &fileName, QWidget *parent = nullptr);

    // UrlContainer::attachmentUrl followed by the file name as one path segment.
    static QString urlOf(const QString &fileName);

    tk::NetworkImage *image() const { return m_image; }
    bool showsPicture() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void place();

    tk::NetworkImage *m_image;
    tk::Picture *m_placeholder;
};

class TicketComment : public CustomCard {
    Q_OBJECT
public:
    explicit TicketComment(TicketDetailsComment comment, QWidget *parent = nullptr);

    const TicketDetailsComment comment;

    QList<TicketAttachment *> attachments() const { return m_attachments; }

private:
    QList<TicketAttachment *> m_attachments;
};
