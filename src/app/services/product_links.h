#pragma once

#include <QString>
#include <QUrl>

// The product's web site, support address and the mail links of the Help menu.
inline constexpr char kProductWebSite[] = "https://orvane.example.org/";
inline constexpr char kSupportAddress[] = "support@orvane.example.org";

// A new message with the subject "Orvane feedback".
QUrl FeedbackMailUrl(const QString& address = kSupportAddress);
// A new message with the subject "Bug Report" and the bug-report form as its body, the lines
// joined with "%0A".
QUrl BugReportMailUrl(const QString& address = kSupportAddress);
// The lines of the bug-report form.
QStringList BugReportBodyLines();
