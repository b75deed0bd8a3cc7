/*
 * Implements the list wizards' questions with Qt's stock dialogs, a template picker built on the
 * spot and the style sheet editor. Each question blocks until the user answers, and a cancelled
 * one gives an empty string or false. Message texts pass through ShownText and file filters
 * through qtFilter first, because callers write both in a form Qt does not expect.
 */
#include "listmaking/ui/make_list_dialogs.h"

#include "listmaking/ui/frm_css_create.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// "*.txt|All files (*.*)|*.*" pairs to Qt's "Text files (*.txt);;All files (*)".
QString qtFilter(const QString& filter)
{
    // The parts alternate label and pattern, and the loop drops a last label that has no pattern.
    // A label is cut at its first bracket, so "Lists (*.txt;*.csv)|*.txt;*.csv" becomes "Lists
    // (*.txt *.csv)".
    const QStringList parts = filter.split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out.append(parts[i].section('(', 0, 0).trimmed() + " (" +
                   QString(parts[i + 1]).replace(';', ' ').replace("*.*", "*") + ")");
    return out.join(";;");
}

} // namespace

QString ShownText(QString text)
{
    // The pair goes first: replacing "\r" before it would turn each "\r\n" into two line breaks.
    return text.replace("\r\n", "\n").replace('\r', '\n');
}

QString MakeListDialogs::SaveFile(QWidget* parent, const QString& title, const QString& filter,
                                  const QString& suffix)
{
    QFileDialog dialog(parent, title, QString(), qtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The dialog adds this when the typed name has no suffix of its own.
    dialog.setDefaultSuffix(suffix);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString MakeListDialogs::OpenFile(QWidget* parent, const QString& title, const QString& filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), qtFilter(filter));
}

void MakeListDialogs::Inform(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, "Orvane", ShownText(text));
}

bool MakeListDialogs::AskYesNo(QWidget* parent, const QString& text)
{
    return QMessageBox::question(parent, "Orvane", ShownText(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

bool MakeListDialogs::GetText(QWidget* parent, const QString& title, const QString& label,
                              QString& value)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent, title, label, QLineEdit::Normal, value, &ok);
    // value is the starting text as well as the result. It changes only on OK, and an empty text
    // accepted with OK still returns true.
    if (ok)
        value = text;
    return ok;
}

QString MakeListDialogs::ChooseTemplate(QWidget* parent, const QStringList& names)
{
    QDialog dialog(parent);
    dialog.setWindowTitle("Orvane - Load template");
    auto* heading = new QLabel("Load Template", &dialog);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    auto* list = new QListWidget(&dialog);
    list->addItems(names);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(heading);
    layout->addWidget(list);
    layout->addWidget(buttons);
    // OK without a current entry gives the same empty result as Cancel.
    if (dialog.exec() != QDialog::Accepted || !list->currentItem())
        return {};
    return list->currentItem()->text();
}

bool MakeListDialogs::EditCssClass(QWidget* parent, CssClassSettings& settings, bool fixedName)
{
    TfrmCSSCreate dialog(parent);
    dialog.SetSettings(settings, fixedName);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Written only after OK, so a cancelled edit leaves the caller's settings as they were.
    settings = dialog.Settings();
    return true;
}

void MakeListDialogs::OpenWithDefaultProgram(const QString& fileName)
{
    // fromLocalFile keeps characters such as # in the path from being read as parts of a URL.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)))
        QMessageBox::warning(nullptr, "Orvane",
                             QString("No program could be started to open %1.").arg(fileName));
}
