#pragma once
// The one installed instance of a platform service: its local stand-in until
// another is installed. The stand-in is made on first use, not when the slot
// is reset, because it reads its options from the data folder as it is then.
// Each service's Instance / SetService / Local pass through to its slot.

#include <memory>

namespace Platform {

template <class Service, class LocalService>
class ServiceSlot {
public:
    static Service& Instance() {
        std::unique_ptr<Service>& service = Slot();
        if (!service)
            service = std::make_unique<LocalService>();
        return *service;
    }
    // Nothing puts a fresh stand-in back (made on the next use).
    static void Set(std::unique_ptr<Service> service) { Slot() = std::move(service); }
    // The installed service when it is the local stand-in, else nullptr.
    static LocalService* Local() { return dynamic_cast<LocalService*>(&Instance()); }

private:
    static std::unique_ptr<Service>& Slot() {
        static std::unique_ptr<Service> service;
        return service;
    }
};

}  // namespace Platform
