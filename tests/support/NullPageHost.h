// A page host that answers nothing: for page tests that only need a page bound to a program.
#pragma once

#include "pages/PageHost.h"

class NullPageHost : public IPageHost
{
public:
    void SelectPage(int) override {}
    void RecallPreset(int) override {}
    void SendCommandA4(int) override {}
    void StorePreset(int) override {}
    bool ReadAllPresets() override { return false; }
    void LinkOutputs(int, int) override {}
    void SendParam(int, int, int) override {}
    bool IsConnected() const override { return false; }
};
