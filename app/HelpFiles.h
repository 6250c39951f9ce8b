// Where the help files are: beside the program, or in its installed data folder (../share/sonavelt from
// the program's folder). Never the current directory, which belongs to whoever started the program.
#pragma once

#include <QString>
#include <QStringList>

// The folders searched, in order.
QStringList HelpFolders();
// The absolute path of the first existing file of that name, or an empty string.
QString FindHelpFile(const QString& name);
