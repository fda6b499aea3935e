#pragma once
// Start-up of the application and its root view.

#include "core/di_service/get_di.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

class QWidget;
namespace norvex {
class AppHost;
}

// The root view: rebuilds when the theme or the language changes, starts at "/splash_screen",
// and turns F12 into the diagnostics screen from anywhere.
class MyApp : public QObject {
    Q_OBJECT
public:
    explicit MyApp(TranslationMap translations, QObject *parent = nullptr);

    TranslationMap translations;
    QString initialRoute = QStringLiteral("/splash_screen");

    // Builds the application view (the navigator's view) and opens the initial route.
    QWidget *build();
    // Re-applies theme, locale and route table, and asks every page to rebuild.
    void rebuild();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_built = false;
};

namespace app {

// The application's entry: settings store, services, HTTP client settings, root view.
QCoro::Task<> main(norvex::AppHost *host);

// The process-wide HTTP client settings: the platform's standard client with ordinary
// certificate verification, set up when the first https request is made.
class MyHttpOverrides {
public:
    static QNetworkAccessManager *createHttpClient();
    static void install();
    // Makes the process's TLS settings, once.
    static void configureTls();
};

} // namespace app
