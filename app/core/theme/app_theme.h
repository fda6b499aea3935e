#pragma once
// The two themes of the application, applied to the whole widget tree at once.

class AppTheme {
public:
    // Installs the theme `dark` (darkTheme true) or `light` on the running application.
    static void apply(bool dark);
    static bool isDark();
};
