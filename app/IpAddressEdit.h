// An IPv4 address field: accepts only what can still become a dotted address with fields 0-255, and
// reports what it holds in dotted form with empty fields read as 0, the way an address control does.
#pragma once

#include <QLineEdit>

class CIpAddressEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit CIpAddressEdit(QWidget* parent = nullptr);

    // "192.168" reads "192.168.0.0"; an empty field reads "0.0.0.0".
    QString Address() const;
    // Shows an address; text that is not one shows an empty field.
    void SetAddress(const QString& address);

    // The dotted form of partial or complete text as Address() reads it; empty when text cannot be one.
    static QString Normalize(const QString& text);
};
