#pragma once
// Every key the application keeps, spelt exactly as stored, with the value its readers assume
// when it is absent. The access token is not here: it lives in the credential store.

#include <QString>

namespace SettingsKeys {

// Credential store entry.
inline const QString accessToken = QStringLiteral("access_token"); // text; absent: no token

// Server and session (settings store).
inline const QString domainUrl = QStringLiteral("domain_url_key");           // text; absent: built-in server
inline const QString tenantSlug = QStringLiteral("tenant_slug_key");         // text; absent: no tenant
inline const QString accessType = QStringLiteral("access_type");             // text; absent or "": "Bearer"
inline const QString rememberMe = QStringLiteral("remember me");             // bool; absent: false
inline const QString onboardKey = QStringLiteral("onboardKey");              // bool; absent: false
inline const QString userId = QStringLiteral("user_id");                     // text; not read
inline const QString userType = QStringLiteral("user_type_key");             // text; absent: "client"
inline const QString userRole = QStringLiteral("user_role_key");             // text; absent: "Workspace"
inline const QString isAdmin = QStringLiteral("is_admin_key");               // bool; absent: false
inline const QString isSuperAdmin = QStringLiteral("is_super_admin_key");    // bool; absent: false
inline const QString companyName = QStringLiteral("company_name_key");       // text; not read
inline const QString allowedModules = QStringLiteral("allowed_modules_key"); // list; absent: empty
inline const QString userGranularPermissions = QStringLiteral("user_granular_permissions"); // text; absent: none
inline const QString fbrEnabled = QStringLiteral("fbr_enabled_key");         // bool; absent: false
inline const QString fbrPosId = QStringLiteral("fbr_pos_id_key");            // text; not read
inline const QString userName = QStringLiteral("user_name");                 // text; not read
inline const QString userEmail = QStringLiteral("user_email");               // text; not read

// Preferences.
inline const QString theme = QStringLiteral("theme");                 // bool; absent: false
inline const QString languageCode = QStringLiteral("language_code");  // text; absent: "en"
inline const QString countryCode = QStringLiteral("country_code");    // text; absent: "US"

// The server's public settings, stored by the splash ("" when the reply has none).
inline const QString appTitle = QStringLiteral("app-title");
inline const QString appLogo = QStringLiteral("app-logo");
inline const QString appLanguage = QStringLiteral("app-language");
inline const QString currencySymbol = QStringLiteral("currency-symbol"); // readers that fall back use "Rs."
inline const QString currencyPosition = QStringLiteral("currency-position");
inline const QString defaultCurrency = QStringLiteral("default-currency");
inline const QString disableLogin = QStringLiteral("disable-login");
inline const QString disableRegistration = QStringLiteral("disable-registration"); // "1" hides sign-up
inline const QString clientCanViewTasks = QStringLiteral("client-can-view-tasks");       // "1" opens the tab
inline const QString clientCanViewOverview = QStringLiteral("client-can-view-overview"); // "1" opens the tab

// Absent values that readers assume.
inline const QString defaultUserType = QStringLiteral("client");
inline const QString defaultUserRole = QStringLiteral("Workspace");
inline const QString defaultTokenType = QStringLiteral("Bearer");
inline const QString defaultLanguageCode = QStringLiteral("en");
inline const QString defaultCountryCode = QStringLiteral("US");
inline const QString fallbackCurrencySymbol = QStringLiteral("Rs.");

} // namespace SettingsKeys
