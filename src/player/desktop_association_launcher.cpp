/*
 * Checks the file first and the program second, then hands over to a detached process or to the
 * desktop; a failed step returns its error text, and an empty string means the start succeeded.
 */
#include "player/desktop_association_launcher.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

using namespace associationcode;

QString DesktopAssociationLauncher::Open(const QString& program, const QString& fileName)
{
    if (!QFileInfo::exists(fileName))
        return AssociationErrorText(FileNotFound);
    if (program.isEmpty()) {
        bool opened = false;
        // The cast gives null under a plain QCoreApplication, where QDesktopServices cannot be
        // used.
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
            opened = QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
        else
            opened = QProcess::startDetached("xdg-open", {fileName});
        return opened ? QString() : AssociationErrorText(NoAssociation);
    }
    // QFileInfo does not search the PATH, so a bare "mpv" would be looked for in the current
    // directory.
    const QFileInfo programInfo(program);
    if (!programInfo.exists())
        return AssociationErrorText(FileNotFound);
    if (programInfo.isDir())
        return AssociationErrorText(InvalidProgram);
    if (!programInfo.isExecutable())
        return AssociationErrorText(AccessDenied);
    // The file is passed as one argument, never through a shell.
    if (!QProcess::startDetached(programInfo.absoluteFilePath(), {fileName}))
        return AssociationErrorText(InvalidProgram);
    return QString();
}
