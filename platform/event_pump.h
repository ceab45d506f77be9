#pragma once

namespace tilvane::platform {

// Lets queued window events, painting and input included, run inside a command.
class EventPump {
  public:
    virtual ~EventPump() = default;

    virtual void ProcessPendingEvents() = 0;
    // Handles the window events that arrived while a command waited, a request to close the
    // window among them, and drops the clicks and keys aimed meanwhile at a window that could
    // not answer. A modal message box shown next would otherwise swallow the close request.
    virtual void ProcessCloseRequests() = 0;
};

class SystemEventPump final : public EventPump {
  public:
    void ProcessPendingEvents() override;
    void ProcessCloseRequests() override;
};

} // namespace tilvane::platform
