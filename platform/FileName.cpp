#include "platform/FileName.h"

#include <QByteArray>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr char16_t kEscapeBase = 0xDC00; // a raw byte b travels as U+DC00 + b (b is 0x80-0xFF)
constexpr char16_t kReplacement = 0xFFFD;

// Length of the valid UTF-8 sequence at p (n bytes left), or 0 when there is none.
int Utf8Length(const unsigned char* p, std::size_t n)
{
    const unsigned char b = p[0];
    int len = 0;
    unsigned min = 0;
    if (b < 0x80)
        return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        len = 2;
        min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        len = 3;
        min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        len = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (n < static_cast<std::size_t>(len))
        return 0;
    unsigned cp = b & (0x7F >> len);
    for (int i = 1; i < len; ++i) {
        if ((p[i] & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// The name's bytes, escapes turned back into their bytes.
std::string Encode(const QString& name)
{
    std::string out;
    qsizetype start = 0;
    const auto flush = [&](qsizetype end) { out += name.mid(start, end - start).toStdString(); };
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool lone =
            c >= kEscapeBase + 0x80 && c <= kEscapeBase + 0xFF && (i == 0 || !name[i - 1].isHighSurrogate());
        if (!lone)
            continue;
        flush(i);
        out += static_cast<char>(c - kEscapeBase);
        start = i + 1;
    }
    flush(name.size());
    return out;
}

bool Exists(const std::string& path)
{
    struct stat st
    {};
    return ::lstat(path.c_str(), &st) == 0;
}

// The one entry of folder whose name Qt shows as shown; nothing when none or several do.
std::optional<std::string> MatchEntry(const std::string& folder, const QString& shown)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.empty() ? "." : folder.c_str()), ::closedir);
    if (!dir)
        return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* e = ::readdir(dir.get())) {
        if (QFile::decodeName(QByteArray(e->d_name)) != shown)
            continue;
        if (found)
            return std::nullopt; // two names look the same: no guessing
        found = e->d_name;
    }
    return found;
}

} // namespace

QString FileNameFromLocal(const char* bytes)
{
    QString out;
    if (bytes == nullptr)
        return out;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes);
    std::size_t n = std::strlen(bytes);
    while (n > 0) {
        const int len = Utf8Length(p, n);
        if (len == 0) {
            out += QChar(static_cast<char16_t>(kEscapeBase + p[0]));
            ++p;
            --n;
        } else {
            out += QString::fromUtf8(reinterpret_cast<const char*>(p), len);
            p += len;
            n -= static_cast<std::size_t>(len);
        }
    }
    return out;
}

std::string LocalFileName(const QString& name)
{
    const std::string direct = Encode(name);
    if (!name.contains(QChar(kReplacement)) || Exists(direct))
        return direct;
    // From a file dialog: each part shown with U+FFFD is the one entry of its folder that looks like it.
    std::string path = name.startsWith(u'/') ? "/" : "";
    const QStringList parts = name.split(u'/', Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        std::string part = Encode(parts[i]);
        if (parts[i].contains(QChar(kReplacement)) && !Exists(path + part)) {
            const auto match = MatchEntry(path, parts[i]);
            if (!match)
                return direct;
            part = *match;
        }
        path += part;
        if (i + 1 < parts.size())
            path += '/';
    }
    return path;
}
