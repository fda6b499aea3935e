#pragma once
// The first page of every start: the brand while the splash controller loads the language,
// asks the server for its public settings and routes on.

#include <QWidget>

class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
    ~SplashScreen() override;
};
