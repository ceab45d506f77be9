#pragma once

#include <QString>

namespace tilvane::platform {

// A modal message with the information icon and one OK button. Its prompt separates lines with
// line feeds, the form in which it is shown.
class MessageBox {
  public:
    virtual ~MessageBox() = default;

    virtual void Inform(const QString& title, const QString& prompt) = 0;
};

// Shown over the active window and modal to it.
class SystemMessageBox final : public MessageBox {
  public:
    void Inform(const QString& title, const QString& prompt) override;
};

} // namespace tilvane::platform
