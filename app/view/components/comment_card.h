#pragma once
// A picture attached to a comment, from the server's attachment folder: 200 high, as wide as
// its shape asks (at most the width it is given), aligned at the start. It has no tap action:
// attachments are neither downloaded nor opened.
//
// While it loads, the small grey no-data picture (30 high) stands in its place. A file that
// cannot be loaded, or that is no picture, keeps that small picture under a ticket's comment
// and shows it 200 high under a project's comment.

#include <QWidget>

namespace tk {
class NetworkImage;
class Picture;
} // namespace tk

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
