/*
 * A line edit for dotted IPv4 addresses. Its validator accepts partial or whole addresses of up to
 * four 0-255 fields. Normalize turns missing or empty fields into 0, and SetAddress shows only
 * text the pattern accepts.
 */
#include "app/IpAddressEdit.h"

#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStringList>

namespace {

// Up to four fields of 0-255, each possibly still empty while typing.
const QRegularExpression& AddressPattern()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)?(\.(25[0-5]|2[0-4]\d|1\d\d|[1-9]?\d)?){0,3}$)"));
    return re;
}

} // namespace

CIpAddressEdit::CIpAddressEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(AddressPattern(), this));
    // 15 characters is four three-digit fields plus three dots.
    setMaxLength(15);
}

QString CIpAddressEdit::Normalize(const QString& text)
{
    if (!AddressPattern().match(text).hasMatch())
        return QString();
    // For example, "10.1." splits into 10, 1 and an empty field, is padded to four fields and
    // becomes 10.1.0.0. An empty text becomes 0.0.0.0.
    QStringList fields = text.split(u'.');
    while (fields.size() < 4)
        fields.push_back(QString());
    QStringList out;
    for (const QString& f : fields)
        out.push_back(f.isEmpty() ? QStringLiteral("0") : QString::number(f.toInt()));
    return out.join(u'.');
}

QString CIpAddressEdit::Address() const { return Normalize(text()); }

void CIpAddressEdit::SetAddress(const QString& address)
{
    // Text the pattern rejects clears the edit rather than being shown.
    setText(AddressPattern().match(address).hasMatch() ? address : QString());
}
