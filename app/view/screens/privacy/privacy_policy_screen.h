#pragma once
// The organisation's privacy page: its HTML document in the shared offline HTML view, loaded
// once after the first frame, read-only.

#include <QPointer>
#include <QWidget>

class PrivacyController;
class QStackedLayout;
namespace tk {
class HtmlView;
}

class PrivacyPolicyScreen : public QWidget {
    Q_OBJECT
public:
    explicit PrivacyPolicyScreen(QWidget *parent = nullptr);
    tk::HtmlView *htmlView() const { return m_html; }

private:
    void refresh();

    QPointer<PrivacyController> m_controller;
    QStackedLayout *m_stack;
    tk::HtmlView *m_html;
};
