#pragma once

#include <QString>
#include <QUrl>

// The project's own pages: the HTML help shipped into the Orvane home.
QUrl ShippedHelpUrl();

// The mail links of a support address (none is built in: the Help menu leaves them out).
inline constexpr char kSupportAddress[] = "support@orvane.example.org";

// A new message with the subject "Orvane feedback".
QUrl FeedbackMailUrl(const QString& address = kSupportAddress);
// A new message with the subject "Bug Report" and the bug-report form as its body, the lines
// joined with "%0A".
QUrl BugReportMailUrl(const QString& address = kSupportAddress);
// The lines of the bug-report form.
QStringList BugReportBodyLines();
