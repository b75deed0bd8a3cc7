/*
 * Builds the address of the local help page and the mailto links for feedback and bug reports.
 * Both mail functions go through mailUrl, which encodes the parts one by one and joins them into
 * an already encoded URL.
 */
#include "app/services/product_links.h"

#include "base/files/program_folder.h"

#include <QStringList>

namespace {

QByteArray encoded(const QString& text)
{
    return QUrl::toPercentEncoding(text);
}

QUrl mailUrl(const QString& address, const QString& subject, const QStringList& bodyLines)
{
    // The "@" is restored after encoding so that the address keeps its usual form; other reserved
    // characters stay encoded.
    QByteArray link =
        "mailto:" + encoded(address).replace("%40", "@") + "?subject=" + encoded(subject);
    if (!bodyLines.isEmpty()) {
        QList<QByteArray> lines;
        for (const QString& line : bodyLines)
            lines.append(encoded(line));
        // The lines are encoded before they are joined. Encoding the joined text would turn the
        // "%" of "%0A" into "%25" and lose the line breaks.
        link += "&body=" + lines.join("%0A");
    }
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

} // namespace

QUrl ShippedHelpUrl()
{
    return QUrl::fromLocalFile(GetProgramFolder() + "data/help/index.html");
}

QStringList BugReportBodyLines()
{
    return {"Please fill in the following as precise as possible:",
            "",
            "Operating System:",
            "RAM:  Mb",
            "Where did the bug appear:",
            "How did the bug appear:",
            "Recreatable: (Yes/No)",
            "Additional information:",
            "Your e-mail (for additional assistance):",
            "",
            "Please do not attach files over 1 Mb. If the bug concerns a big MP3 file, cut it "
            "down to a small piece that still shows the bug.",
            "",
            "Thanks for helping us to find bugs!"};
}

QUrl FeedbackMailUrl(const QString& address)
{
    return mailUrl(address, "Orvane feedback", {});
}

QUrl BugReportMailUrl(const QString& address)
{
    return mailUrl(address, "Bug Report", BugReportBodyLines());
}
