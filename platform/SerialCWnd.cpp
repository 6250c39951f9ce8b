#include "platform/SerialCWnd.h"

long CSerialCWnd::OpenLink(const QString& device, QObject* window)
{
    if (IsOpen())
        Close();
    if (const long err = Open(device, window, 0, 0, 0, 0); err != 0)
        return err;
    long err = Setup(EBaud57600, EData8, EParNone, EStop1);
    if (err == 0)
        err = SetupHandshaking(EHandshakeOff);
    if (err == 0)
        err = SetMask(kAllEvents);
    if (err == 0)
        err = Purge();
    if (err != 0) {
        // A half-configured port would talk at the wrong speed; give it back.
        Close();
        return err;
    }
    return 0;
}
