#pragma once

namespace tilvane::platform {

// Lets queued window events, painting and input included, run inside a command.
class EventPump {
  public:
    virtual ~EventPump() = default;

    virtual void ProcessPendingEvents() = 0;
};

class SystemEventPump final : public EventPump {
  public:
    void ProcessPendingEvents() override;
};

} // namespace tilvane::platform
