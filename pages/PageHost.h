// What a page may ask of the main view: page changes and the device requests that the pages start. The
// view implements it, so pages never depend on the view itself; tests give a page a recording host.
#pragma once

class IPageHost
{
public:
    virtual void SelectPage(int page) = 0;
    // Calls stored group n; 0 reads the processor's current program.
    virtual void RecallPreset(int n) = 0;
    virtual void SendCommandA4(int effectPreset) = 0;
    // Saves the processor's current program as group n; 0 writes the program being edited to it.
    virtual void StorePreset(int n) = 0;
    virtual bool ReadAllPresets() = 0;
    // Output b joins output a's link group: it copies a member's settings and the processor gets b's block.
    virtual void LinkOutputs(int a, int b) = 0;
    // One program name (block 5) or system value (block 6) to the processor.
    virtual void SendParam(int block, int item, int preset) = 0;
    virtual bool IsConnected() const = 0;

protected:
    ~IPageHost() = default;
};

// A host that does nothing and is never connected: for pages shown without the view (tools, tests).
class CNoPageHost : public IPageHost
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
