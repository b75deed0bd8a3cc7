#include "catalogue/stored_text.h"

#include <QDateTime>

namespace storedtext {
namespace {

constexpr QChar kAcute(0x00B4);
constexpr QChar kGrave('`');

QString accentsToApostrophe(QString s)
{
    s.replace(kAcute, QChar('\''));
    s.replace(kGrave, QChar('\''));
    return s;
}

} // namespace

QString historyValue(const QString& text)
{
    return accentsToApostrophe(text);
}

QString wordRuleValue(const QString& text)
{
    QString s = accentsToApostrophe(text);
    s.replace(QChar('"'), QChar('\''));
    return s;
}

QString recordText(const QString& text)
{
    QString s = text;
    s.replace(QChar('"'), QStringLiteral("''"));
    return accentsToApostrophe(s);
}

QVariant recordNullable(const QString& text)
{
    if (text.isEmpty())
        return QVariant(QMetaType(QMetaType::QString));
    return recordText(text);
}

QString dateNow()
{
    return QDate::currentDate().toString("yyyyMMdd");
}

QString timeNow()
{
    return QTime::currentTime().toString("HHmmss");
}

Stamp stampNow()
{
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().toString("yyyyMMdd"), now.time().toString("HHmmss")};
}

} // namespace storedtext
