#pragma once
// The signed-in user's own record, read-only: avatar, name, company and role, e-mail, phone and
// address. Loaded once after the first frame; no reload, no editing.

#include "data/model/profile/profile_model.h"

#include <QPointer>
#include <QWidget>

class CardColumn;
class CircleImageWidget;
class ProfileController;
class QStackedLayout;
namespace tk {
class ElidedLabel;
}

class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit ProfileScreen(QWidget *parent = nullptr);

    // Splits at every single blank, gives each piece an upper-case first character and the rest
    // in lower case, and joins the pieces with single blanks again; a text that is empty or only
    // blanks stays as it is.
    static QString capitalize(const QString &text);
    // The name and the subtitle of a record (none: the empty form).
    static QString nameOf(const ClientData *client);
    static QString subtitleOf(const ClientData *client);

private:
    void refresh();

    QPointer<ProfileController> m_controller;
    QStackedLayout *m_stack;
    CircleImageWidget *m_avatar;
    tk::ElidedLabel *m_name;
    tk::ElidedLabel *m_subtitle;
    CardColumn *m_email;
    CardColumn *m_phone;
    CardColumn *m_address;
};
