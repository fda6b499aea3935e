#pragma once
// The process-wide HTTP client. Its factory is installed once at start-up, so every client the
// process uses (the API client's, the network images') carries the same settings.

#include <QNetworkAccessManager>
#include <functional>

namespace tk {

class Http {
public:
    using Factory = std::function<QNetworkAccessManager *()>;
    static void setFactory(Factory factory);
    // The one client (made by the factory at the first call).
    static QNetworkAccessManager *client();
};

} // namespace tk
