#pragma once
// The comment cards of the ticket and project conversations, and the pictures attached to
// them. The two conversations differ only in a card's look and in what a picture that cannot
// be loaded shows.

#include "core/helper/date_converter.h"
#include "view/components/custom_card.h"

#include <QStringList>
#include <QWidget>
#include <functional>

namespace tk {
class NetworkImage;
class Picture;
} // namespace tk

// A picture attached to a comment, from the server's attachment folder: 200 high, as wide as
// its shape asks (at most the width it is given), aligned at the start. It has no tap action:
// attachments are neither downloaded nor opened. While it loads, the small grey no-data
// picture (30 high) stands in its place; a file that cannot be loaded, or that is no picture,
// keeps that small picture (a ticket's comment) or shows it 200 high (a project's comment).
class CommentAttachment : public QWidget {
    Q_OBJECT
public:
    enum class Failure { SmallPlaceholder, FullPlaceholder };

    CommentAttachment(const QString &fileName, Failure failure, QWidget *parent = nullptr);

    // UrlContainer::attachmentUrl followed by the file name as one path segment: a name from
    // the server never leaves the folder.
    static QString urlOf(const QString &fileName);

    tk::NetworkImage *image() const { return m_image; }
    tk::Picture *placeholder() const { return m_placeholder; }
    bool showsPicture() const;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void place();
    int placeholderHeight() const;

    const Failure m_failure;
    tk::NetworkImage *m_image;
    tk::Picture *m_placeholder;
};

// One comment on a CustomCard: its text as plain text (13 px, selectable), one picture per
// attached file, a divider and a footer with a gold icon before the author and a calendar
// before the date ("dd MMM yyyy", or nothing), spread evenly.
class CommentCard : public CustomCard {
    Q_OBJECT
public:
    struct Content {
        QString description;
        QStringList files;
        QString author;
        QString date; // as shown
    };
    // What a conversation's cards look like: the icon before the author, the footer's text
    // colour, the object names (`name` for the card, then name + "Text", "Author" and "Date")
    // and the picture made for each attached file.
    struct Look {
        QString name;
        QString authorIcon;
        QColor footerText;
        std::function<CommentAttachment *(const QString &fileName)> attachment;
    };

    CommentCard(const Content &content, const Look &look, QWidget *parent = nullptr);

    // A comment record's texts, each "" when absent.
    template <class Comment>
    static Content contentOf(const Comment &comment)
    {
        Content content{comment.description.value_or(QString()), {}, comment.createdByUser.value_or(QString()),
                        DateConverter::formatValidityDate(comment.createdAt.value_or(QString()))};
        if (comment.files)
            for (const auto &file : *comment.files)
                content.files << file.fileName.value_or(QString());
        return content;
    }

    QList<CommentAttachment *> pictures() const { return m_pictures; }

private:
    QList<CommentAttachment *> m_pictures;
};
