// File names between the user interface (QString) and the file system (bytes). A Linux name is bytes and
// need not be UTF-8: a byte that is not part of valid UTF-8 is carried as the lone surrogate U+DC80-U+DCFF,
// so a name from the command line reaches the file system unchanged. Qt's own file dialogs show such a byte
// as U+FFFD; a name that comes back with it is matched against the folder's entries.
#pragma once

#include <QString>

#include <string>

// The bytes of a name (from the command line) as text, every byte kept.
QString FileNameFromLocal(const char* bytes);
// The bytes to hand to the file system for a name from FileNameFromLocal or a file dialog.
std::string LocalFileName(const QString& name);
