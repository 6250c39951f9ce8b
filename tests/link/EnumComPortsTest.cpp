/*
 * Tests EnumComPorts, which replaces a caller's list with serial ports taken from whichever
 * port-list source is installed. The fixture installs a ListedPorts source built from fixed
 * entries and puts the displaced source back in TearDown, so each such test sees only its own
 * entries. The last two tests call no Use and so run against the source already installed, which
 * serves the system listing. Those tests use a pseudo-terminal from openpty as a device they know
 * can be opened. The boolean argument decides whether ports that cannot be opened are dropped.
 */
#include "link/EnumComPorts.h"
#include "support/ListedPorts.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>

#include <pty.h>
#include <unistd.h>

namespace {

class EnumComPortsTest : public testing::Test
{
protected:
    // Installs a source that lists exactly `ports`; SetPortListSource hands back the source it
    // displaces, and m_saved keeps it for TearDown.
    void Use(QList<ComPortInfo> ports) { m_saved = SetPortListSource(std::make_unique<ListedPorts>(std::move(ports))); }
    void TearDown() override
    {
        // A test that never called Use leaves m_saved empty, so the installed source is left as it
        // is.
        if (m_saved)
            SetPortListSource(std::move(m_saved));
    }

private:
    std::unique_ptr<CPortListSource> m_saved;
};

TEST_F(EnumComPortsTest, KeepsDiscoveryOrderAndTheUsbFlag)
{
    Use({{"/dev/ttyS0", "ttyS0", "/dev/ttyS0", false, "16550A-compatible UART"},
         {"/dev/ttyUSB0", "ttyUSB0", "/dev/ttyUSB0", true, "CP2102 USB to UART Bridge Controller"},
         {"/dev/ttyACM0", "ttyACM0", "/dev/ttyACM0", true, "Virtual COM Port"}});
    // The stale entry shows that EnumComPorts replaces the list rather than appending to it: the
    // size must come out as 3, not 4.
    QList<ComPortInfo> ports{{"stale", "stale", "stale", false, "stale"}};
    EnumComPorts(ports, false);
    ASSERT_EQ(ports.size(), 3);
    EXPECT_EQ(ports[0].friendlyName, "/dev/ttyS0");
    EXPECT_FALSE(ports[0].usb);
    EXPECT_EQ(ports[1].friendlyName, "/dev/ttyUSB0");
    EXPECT_TRUE(ports[1].usb);
    EXPECT_EQ(ports[1].description, "CP2102 USB to UART Bridge Controller");
    EXPECT_EQ(ports[2].devicePath, "/dev/ttyACM0");
    EXPECT_TRUE(ports[2].usb);
}

TEST_F(EnumComPortsTest, EmptyNamesAreFilledAndTrailingParenthesesTrimmed)
{
    struct Case
    {
        QString portName, friendly, description;
        QString wantFriendly, wantDescription;
    };
    // Each case gives the listed friendly name and description, then what should come back. An
    // empty friendly name takes the port name, as in ttyS1. An empty description takes the
    // friendly name, as in ttyS2. A " (...)" group is cut only when it ends the text, so "Serial
    // Port (ttyS3)" becomes "Serial Port", while ttyS4 to ttyS7 keep their text.
    const Case cases[] = {
        {"ttyS1", "", "", "ttyS1", "ttyS1"},
        {"ttyS2", "/dev/ttyS2", "", "/dev/ttyS2", "/dev/ttyS2"},
        {"ttyS3", "/dev/ttyS3", "Serial Port (ttyS3)", "/dev/ttyS3", "Serial Port"},
        {"ttyS4", "/dev/ttyS4", "Serial Port (ttyS4) extra", "/dev/ttyS4", "Serial Port (ttyS4) extra"},
        {"ttyS5", "/dev/ttyS5", " (ttyS5)", "/dev/ttyS5", " (ttyS5)"},               // " (" at the very start stays
        {"ttyS6", "/dev/ttyS6", "Adapter (a) (b)", "/dev/ttyS6", "Adapter (a) (b)"}, // first ")" is not the last
        {"ttyS7", "/dev/ttyS7", "Adapter (open", "/dev/ttyS7", "Adapter (open"},
    };
    QList<ComPortInfo> listed;
    for (const Case& c : cases)
        listed.push_back({"/dev/" + c.portName, c.portName, c.friendly, false, c.description});
    Use(listed);
    QList<ComPortInfo> ports;
    EnumComPorts(ports, false);
    // Results are compared by index, which relies on EnumComPorts keeping the listed order.
    ASSERT_EQ(ports.size(), std::ssize(cases));
    for (qsizetype i = 0; i < ports.size(); ++i) {
        EXPECT_EQ(ports[i].friendlyName, cases[i].wantFriendly) << i;
        EXPECT_EQ(ports[i].description, cases[i].wantDescription) << i;
    }
}

TEST_F(EnumComPortsTest, UnopenablePortsAreDroppedOnlyWhenAsked)
{
    int master = -1, slave = -1;
    char name[256] = {};
    // openpty gives a terminal that really opens, and its slave path lands in `name`; the "gone"
    // entry names a path where no device exists.
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    Use({{"/dev/sonavelt-gone", "gone", "", false, ""}, {name, "pts", name, false, ""}});
    QList<ComPortInfo> ports;
    // With false nothing is opened, so both entries stay.
    EnumComPorts(ports, false);
    EXPECT_EQ(ports.size(), 2);
    // With true each entry is tried, and only the pseudo-terminal is left.
    EnumComPorts(ports, true);
    ASSERT_EQ(ports.size(), 1);
    EXPECT_EQ(ports[0].devicePath, QString(name));
    ::close(master);
    ::close(slave);
}

TEST_F(EnumComPortsTest, TheSystemListOffersTheDevicesOfTheExtraPortsVariableFirst)
{
    // A pseudo-terminal, as the simulated processor serves on: no system listing holds one.
    int master = -1, slave = -1;
    char name[256] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    const QString pty = QString::fromLocal8Bit(name);
    // The value and whether the variable was set are both kept, since restoring an unset variable
    // differs from restoring an empty one.
    const QByteArray saved = qgetenv(kExtraPortsVariable);
    const bool wasSet = qEnvironmentVariableIsSet(kExtraPortsVariable);

    QList<ComPortInfo> without;
    // Unsetting first gives a baseline that holds only the system listing, which must not contain
    // the pseudo-terminal.
    qunsetenv(kExtraPortsVariable);
    EnumComPorts(without, false);
    EXPECT_FALSE(
        std::any_of(without.cbegin(), without.cend(), [&](const ComPortInfo& p) { return p.devicePath == pty; }));

    // Missing devices, folders and repeats are left out; the rest come first, in the order given.
    qputenv(kExtraPortsVariable, ("/dev/sonavelt-gone::/dev:" + pty + ":" + pty).toLocal8Bit());
    QList<ComPortInfo> with;
    EnumComPorts(with, false);
    // Exactly one entry more: only one copy of the pseudo-terminal survives, and every system
    // entry follows it unchanged.
    ASSERT_EQ(with.size(), without.size() + 1);
    EXPECT_EQ(with[0].devicePath, pty);
    EXPECT_EQ(with[0].friendlyName, pty);
    EXPECT_EQ(with[0].portName, QFileInfo(pty).fileName());
    EXPECT_FALSE(with[0].usb);
    EXPECT_FALSE(with[0].description.isEmpty());
    for (qsizetype i = 0; i < without.size(); ++i)
        EXPECT_EQ(with[i + 1].devicePath, without[i].devicePath);
    // It opens by its friendly name, as the Connect dialog will open it.
    EnumComPorts(with, true);
    ASSERT_FALSE(with.isEmpty());
    EXPECT_EQ(with[0].devicePath, pty);

    // The variable goes back to its state before the test, so later tests see the environment as
    // it was.
    if (wasSet)
        qputenv(kExtraPortsVariable, saved);
    else
        qunsetenv(kExtraPortsVariable);
    ::close(master);
    ::close(slave);
}

TEST_F(EnumComPortsTest, SystemListGivesDevicePathsAsNames)
{
    // Whatever this machine has: every entry opens by its friendly name, a /dev path.
    QList<ComPortInfo> ports;
    // The loop checks nothing on a machine without ports, so the test then passes trivially.
    EnumComPorts(ports, false);
    for (const auto& p : ports) {
        EXPECT_TRUE(p.friendlyName.startsWith("/dev/")) << p.friendlyName.toStdString();
        EXPECT_EQ(p.friendlyName, p.devicePath);
        EXPECT_FALSE(p.description.isEmpty());
    }
}

} // namespace
