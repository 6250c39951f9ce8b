// A serial-port list with fixed entries, installed in place of the system's for one test.
#pragma once

#include "link/EnumComPorts.h"

class ListedPorts final : public CPortListSource
{
public:
    explicit ListedPorts(QList<ComPortInfo> ports) : m_ports(std::move(ports)) {}
    QList<ComPortInfo> Ports() override { return m_ports; }

private:
    QList<ComPortInfo> m_ports;
};
