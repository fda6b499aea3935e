#pragma once
// "What's New": the releases of the changelog in a bottom sheet under the header
// "What's New • v" + the workspace version. The changelog never fails: a reply that cannot be
// used gives the version "2.0.0" and the one built-in release.

#include "data/model/global/response_model.h"

#include <QList>
#include <QString>
#include <QWidget>

class QScrollArea;

struct ChangelogRelease {
    QString version;  // "" when absent or null
    QString category; // as sent; "" when absent or null
    bool hasCategory = false;
    QString title;
    QString summary;
};

struct Changelog {
    QString version = QStringLiteral("2.0.0");
    QList<ChangelogRelease> releases;

    // The reply of GET "changelog": status 200, an object whose "success" is true and whose
    // "data" is an object; "data"."workspace_version" unless null, and the objects of
    // "data"."releases" when it is a list (items that are not objects are left out). With no
    // release left, the built-in one.
    static Changelog read(const ResponseModel &reply);
    static ChangelogRelease builtInRelease();
};

class ChangelogSheet : public QWidget {
    Q_OBJECT
public:
    explicit ChangelogSheet(const Changelog &changelog, QWidget *parent = nullptr);

    QString headerText() const;
    // Shows the sheet over the current route; returns its overlay id.
    int show();

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    Changelog m_changelog;
    QWidget *m_header;
    QScrollArea *m_scroll;
    QWidget *m_list;
};
