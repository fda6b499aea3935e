#pragma once
// The dialog that chooses the workspace server and tenant. It owns its two fields, which start
// from the controller's values each time it opens; nothing is stored until "Save Server".

#include <QPointer>
#include <QWidget>

class CustomTextField;
class LoginController;
class QPushButton;

class WorkspaceServerDialog : public QWidget {
    Q_OBJECT
public:
    explicit WorkspaceServerDialog(LoginController *controller, QWidget *parent = nullptr);

    // Shows the dialog over the current page; returns the overlay id.
    int show();

    CustomTextField *urlField() const { return m_url; }
    CustomTextField *slugField() const { return m_slug; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void save();

    QPointer<LoginController> m_controller;
    CustomTextField *m_url;
    CustomTextField *m_slug;
    QPushButton *m_saveButton;
    int m_overlayId = 0;
    bool m_saving = false;
};
