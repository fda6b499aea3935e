#pragma once
// Opening links in the system browser or mail program. The URL-launching plug-in does the
// opening; the application reaches it only through the engine's message channel. Only http,
// https and mailto links go out (the plug-in refuses every other scheme as well).

class QUrl;

class UrlLauncher {
public:
    UrlLauncher() = delete;

    static constexpr const char *channel = "norvex/url_launcher";

    // Asks the plug-in to open `url`; a refusal or a failure shows the error snack bar.
    // Without a host (tests, the screenshot program) nothing opens.
    static void launch(const QUrl &url);

    // Makes every HTML view open its links through launch().
    static void install();
};
