#pragma once
// The one list of route names and the screens they build.

#include "tk/navigator.h"

#include <QList>
#include <QPair>

class RouteHelper {
public:
    RouteHelper();

    static inline const QString splashScreen = QStringLiteral("/splash_screen");
    static inline const QString onboardScreen = QStringLiteral("/onboard_screen");
    static inline const QString loginScreen = QStringLiteral("/login_screen");
    static inline const QString registrationScreen = QStringLiteral("/registration_screen");
    static inline const QString forgotPasswordScreen = QStringLiteral("/forgot_password_screen");
    static inline const QString dashboardScreen = QStringLiteral("/dashboard_screen");
    static inline const QString hubScreen = QStringLiteral("/hub_screen");
    static inline const QString legacyOverviewScreen = QStringLiteral("/legacy_overview_screen");
    static inline const QString projectScreen = QStringLiteral("/project_screen");
    static inline const QString tasksScreen = QStringLiteral("/tasks_screen");
    static inline const QString projectDetailsScreen = QStringLiteral("/project_details_screen");
    static inline const QString invoiceScreen = QStringLiteral("/invoice_screen");
    static inline const QString invoiceDetailsScreen = QStringLiteral("/invoice_details_screen");
    static inline const QString contractScreen = QStringLiteral("/contract_screen");
    static inline const QString contractDetailsScreen = QStringLiteral("/contract_details_screen");
    static inline const QString ticketScreen = QStringLiteral("/ticket_screen");
    static inline const QString ticketDetailsScreen = QStringLiteral("/ticket_details_screen");
    static inline const QString estimateScreen = QStringLiteral("/estimate_screen");
    static inline const QString estimateDetailsScreen = QStringLiteral("/estimate_details_screen");
    static inline const QString paymentScreen = QStringLiteral("/payment_screen");
    static inline const QString paymentDetailsScreen = QStringLiteral("/payment_details_screen");
    static inline const QString proposalScreen = QStringLiteral("/proposal_screen");
    static inline const QString proposalDetailsScreen = QStringLiteral("/proposal_details_screen");
    static inline const QString profileScreen = QStringLiteral("/profile_screen");
    static inline const QString settingsScreen = QStringLiteral("/settings_screen");
    static inline const QString apiLogsScreen = QStringLiteral("/api_logs_screen");
    static inline const QString privacyScreen = QStringLiteral("/privacy_screen");
    static inline const QString posScreen = QStringLiteral("/pos_screen");
    static inline const QString khataScreen = QStringLiteral("/khata_screen");
    static inline const QString ordersScreen = QStringLiteral("/orders_screen");
    static inline const QString attendanceScreen = QStringLiteral("/attendance_screen");
    static inline const QString expenseScreen = QStringLiteral("/expense_screen");
    static inline const QString procurementScreen = QStringLiteral("/procurement_screen");
    static inline const QString vynChatScreen = QStringLiteral("/vyn_chat_screen");

    // The 34 pages, in the order of the table.
    QList<QPair<QString, tk::RouteBuilder>> routes;

    tk::RouteTable table() const;

    // The argument rules of the builders, the ones every builder applies. A detail screen
    // takes the argument as the text of the record's id ("" without one); the party ledger
    // takes an integer party id, 1 without an argument or with one that is not an integer of
    // the id's range (a fraction, another kind of number, digits beyond the range).
    static QString idArgument(const QVariant &argument);
    static int partyIdArgument(const QVariant &argument);
};
