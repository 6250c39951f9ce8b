// One process-wide, replaceable service (message boxes, file dialogs, the desktop opener): the real one until
// a test puts a stand-in in its place.
#pragma once

#include <memory>
#include <utility>

template <typename Interface, typename Default>
class ServiceSlot
{
public:
    static Interface& Get() { return *Slot(); }
    // Puts service in place (the default for null) and hands back the one it replaces.
    static std::unique_ptr<Interface> Set(std::unique_ptr<Interface> service)
    {
        auto old = std::move(Slot());
        Slot() = service ? std::move(service) : std::make_unique<Default>();
        return old;
    }

private:
    static std::unique_ptr<Interface>& Slot()
    {
        static std::unique_ptr<Interface> service = std::make_unique<Default>();
        return service;
    }
};
