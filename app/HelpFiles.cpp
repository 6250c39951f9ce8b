/*
 * Searches the program's folder and then ../share/sonavelt beside it, and returns the absolute
 * path of the first match, or an empty string.
 */
#include "app/HelpFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QStringList HelpFolders()
{
    const QString program = QCoreApplication::applicationDirPath();
    return {program, QDir::cleanPath(program + QStringLiteral("/../share/sonavelt"))};
}

QString FindHelpFile(const QString& name)
{
    for (const QString& folder : HelpFolders()) {
        const QFileInfo file(QDir(folder), name);
        // Only a regular file counts; a folder with that name is skipped.
        if (file.isFile())
            return file.absoluteFilePath();
    }
    return {};
}
